#pragma once
// The hub of the game scene "Game": it carries every controller of the game
// as a component on the same object, runs the staged start-up that binds and
// initialises them, and offers the services most screens share (the error
// log, the restart popup, the store page). The combining screen is a component
// of its own on the same object (core/BreedControl.h), as are the saved
// creatures and their grid (core/SavedGridControl.h) and the result screen
// (core/ResultControl.h); the hub's other topics (the shiny draw, the version
// check, the daily streak) live in MainController_<Topic>.cpp.
#include "battle/rules/CreatureStats.h"
#include "core/AnimalImageStatsPair.h"
#include "core/ErrorLog.h"
#include "core/InfoPanelText.h"
#include "core/ResultControl.h"
#include "core/ShinyDraw.h"
#include "engine/core/Result.h"
#include "engine/core/WorldLocal.h"
#include "engine/graphics/Color.h"
#include "engine/scene/Component.h"
#include "engine/text/DateTime.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Held by handle or pointer only: their users include them.
namespace engine {
class Animation;
class Image;
class Material;
class Sprite;
class Text;
struct Color;
}  // namespace engine

namespace zorbel {

class ScrollRegion;

class MainController : public engine::Component {
    ENGINE_COMPONENT(MainController, engine::Component)

public:
    // One per World; these survive a reload of "Game", so the hub clears the
    // flags when it is created and a restart begins like a cold start.
    static inline thread_local engine::Ref<MainController> Instance;
    static inline engine::WorldLocal<bool> instances_set{false};
    static inline engine::WorldLocal<bool> error_log_ready{false};
    // Every number the game parses from stored or downloaded text uses this culture.
    static inline engine::WorldLocal<std::string> parse_culture;
    // Trimmed from the start of downloaded stats texts: U+FEFF, U+200B to U+200F, space, tab.
    static constexpr std::array<std::string_view, 8> LeadingJunk = {
        "\xEF\xBB\xBF", "\xE2\x80\x8B", "\xE2\x80\x8C", "\xE2\x80\x8D", "\xE2\x80\x8E", "\xE2\x80\x8F", " ", "\t"};

    static constexpr float delayed_start_time = 0.5f;
    static constexpr float quick_transition_length = 0.1f;
    // Days an app version may go without the update reminder.
    static constexpr double update_reminder_days = 21;

    // Scene references.
    engine::Ref<engine::GameObject> connecting_screen;
    engine::Ref<engine::Text> connecting_text;
    engine::Ref<engine::GameObject> error_obj;
    engine::Ref<engine::Text> error_text;

    std::function<void()> on_version_check_complete;
    std::function<void()> on_version_check_failed;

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

    // --- Creature record and stats text (MainController_Record.cpp).
    static engine::Result<std::vector<uint8_t>> CreatureToBytes(std::span<const uint8_t> mini_image_bytes,
                                                                const CreatureStats& stats);
    static engine::Result<AnimalImageStatsPair> BytesToCreatureSynchronous(std::span<const uint8_t> bytes, int32_t save_id);
    static void ParseAndInjectStatsString(std::string_view text, CreatureStats& injectInto);

    // --- Update reminder.
    bool TryShowUpdateGamePopup();
    void NoteMustUpdateBy(const engine::DateTime& must_update_by);
    // Opens the maker's page in the platform's app store.
    void GotoGamePage();

    // --- Restart.
    void ShowRestartGamePopup();
    void RestartGame();

    // --- Version check (MainController_Version.cpp).
    void CheckVersion(std::function<void()> on_complete, std::function<void()> on_failed);
    void VersionCheckSucceed();
    void VersionCheckFailed();
    void ShowUpdateNowScreen();
    void PressUpdateGame();

    // --- Daily streak (MainController_Streak.cpp).
    void IncrementRewardsStreak();
    bool TryShowRewardsStreakPopup();
    bool TryShowShuffleStreakPopup();
    void TryUnlockRewardsStreakToken();

    // --- The shiny draw of each combination (MainController_Shiny.cpp).
    using draw_type = zorbel::draw_type;
    draw_type shiny_type = draw_type::regular;
    // Replaces the next draw once, inside the editor only.
    draw_type override_next_draw = draw_type::regular;
    // A double in [0, 1) for the golden draw; from its own generator, seeded from the engine random.
    std::function<double()> draw_random;

    void DetermineShiny(int32_t start_stars);
    draw_type DrawCard(int32_t startStars);
    void InitDrawRandom();
    // "1 in N" (translated) for a creature of that kind shown with `startStars`; "???" for no kind.
    static std::string GetOddsString(const std::string& shiny_str, int32_t startStars, bool add_plus);
    void PressViewRarityTable();

    // --- What the background, the colour scheme and the layout place or paint (MainController_Layout.cpp).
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
