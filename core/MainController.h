#pragma once
// The hub of the game scene "Game": it carries every controller of the game
// as a component on the same object, runs the staged start-up that binds and
// initialises them, and offers the services most screens share (the error
// log, the restart popup). The combining screen is a component
// of its own on the same object (core/BreedControl.h), as are the saved
// creatures and their grid (core/SavedGridControl.h) and the result screen
// (core/ResultControl.h), the version check and the game's updates
// (core/VersionCheckControl.h) and the daily login streak
// (core/LoginStreakControl.h); the hub's other topics (the shiny draw, the
// background and the layout routines) live in MainController_<Topic>.cpp.
#include "battle/rules/ShinyKind.h"
#include "core/ErrorLog.h"
#include "engine/core/WorldLocal.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Held by handle or pointer only: their users include them.
namespace engine {
class Image;
class Material;
class Text;
}  // namespace engine

namespace zorbel {

class MainController : public engine::Component {
    ENGINE_COMPONENT(MainController, engine::Component)

public:
    // One per World; these survive a reload of "Game", so the hub clears the
    // flags when it is created and a restart begins like a cold start.
    static inline thread_local engine::Ref<MainController> Instance;
    static inline engine::WorldLocal<bool> instances_set{false};
    static inline engine::WorldLocal<bool> error_log_ready{false};

    static constexpr float delayed_start_time = 0.5f;
    static constexpr float quick_transition_length = 0.1f;

    // Scene references.
    engine::Ref<engine::GameObject> connecting_screen;
    engine::Ref<engine::Text> connecting_text;
    engine::Ref<engine::GameObject> error_obj;
    engine::Ref<engine::Text> error_text;

    // The error log (show_errors, new_logs, past_logs). Shared with the
    // engine's log listener, which may still be running on another thread
    // while the hub goes away.
    const std::shared_ptr<ErrorLog> error_log = std::make_shared<ErrorLog>();

    // A start-up stage and the frame it was reached in, kept for diagnostics.
    struct StartupMark {
        std::string stage;
        int64_t frame = 0;
    };
    const std::vector<StartupMark>& startup_marks() const { return startup_marks_; }

    // --- Start-up.
    engine::Routine DelayedStart();
    void Init();
    void SetupComplete();
    void HideConnectingsScreen();

    // --- Error log.
    // The shared sink for developer diagnostics; from any subsystem, main thread.
    static void LogError(std::string str);
    void HandleLog(std::string_view logString, std::string_view stackTrace, engine::LogLevel type);
    void PrintLog(std::string str);

    // --- Restart.
    void ShowRestartGamePopup();
    void RestartGame();

    // --- The shiny draw of each combination (MainController_Shiny.cpp).
    using draw_type = zorbel::draw_type;
    draw_type shiny_type = draw_type::regular;
    // A double in [0, 1) for the golden draw; from its own generator, seeded from the engine random.
    std::function<double()> draw_random;

    void DetermineShiny(int32_t start_stars);
    draw_type DrawCard(int32_t startStars);
    void InitDrawRandom();
    void PressViewRarityTable();

    // --- The background behind the hub's screens, which the colour scheme
    // paints, and the hub's layout routines (MainController_Layout.cpp).
    engine::Ref<engine::Image> background_gradient_img;
    std::shared_ptr<const engine::Material> mat_animated_gradient;

    static void ReflectLayout(engine::TypeBuilder<MainController>& type);
    static void Reflect(engine::TypeBuilder<MainController>& type);

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void Mark(std::string stage);
    void HookEngineLog();
    void BindInstances();
    engine::Routine InitControllersOnePerFrame();

    std::vector<StartupMark> startup_marks_;
    uint64_t log_listener_ = 0;
};

}  // namespace zorbel
