#pragma once
// The hub of the game scene "Game": it carries every controller of the game
// as a component on the same object, runs the staged start-up that binds and
// initialises them, and offers the services most screens share (the error
// log, the restart popup, the store page). The combining screen is a component
// of its own on the same object (core/BreedControl.h), as are the saved
// creatures and their grid (core/SavedGridControl.h); the hub's other topics
// (result, the version check) live in MainController_<Topic>.cpp.
#include "battle/rules/CreatureStats.h"
#include "core/AnimalImageStatsPair.h"
#include "core/ErrorLog.h"
#include "core/InfoPanelText.h"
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
    engine::Ref<engine::GameObject> infobar;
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

    // --- The combination under way, until its result is on show.
    bool all_result_files_received = false;
    engine::Ref<engine::GameObject> create_more_bottom_buttons;

    // --- The combination's result (MainController_Result.cpp, MainController_Shiny.cpp).
    using draw_type = zorbel::draw_type;
    // The stats of the creature on show: filled from the downloads, completed by Inject.
    CreatureStats result_data;
    std::shared_ptr<engine::Sprite> result_spr_;
    std::vector<uint8_t> result_mini_spr_bytes;
    std::string result_translated_text_raw;
    draw_type shiny_type = draw_type::regular;
    // Replaces the next draw once, inside the editor only.
    draw_type override_next_draw = draw_type::regular;
    // A double in [0, 1) for the golden draw; from its own generator, seeded from the engine random.
    std::function<double()> draw_random;
    engine::Color result_color_A = engine::Color::white();
    engine::Color result_color_B = engine::Color::white();
    engine::Ref<engine::Image> result_animal;

    void DetermineShiny(int32_t start_stars);
    draw_type DrawCard(int32_t startStars);
    void InitDrawRandom();
    // "1 in N" (translated) for a creature of that kind shown with `startStars`; "???" for no kind.
    static std::string GetOddsString(const std::string& shiny_str, int32_t startStars, bool add_plus);
    void PressViewRarityTable();
    void ShowResult();
    void Inject();
    std::string GetResultData(const std::string& key) const;
    // The grade points of the creature's stat (core/InfoPanelText.h); 0 when it has no such stat.
    int32_t GetGradePoints(const std::string& grade_name) const;
    void LoadResultColorScheme(const std::string& colors_str);
    // A result that cannot be made: the fuse screen stops and a notice leads back to the dad pick.
    void ResultCouldNotBeMade();
    void ShowCreateMoreButtons();
    void PressCreateMore();
    void PressBackToMenu();
    void HideCreateMore();
    engine::Routine DelayedDestroyStars();
    static void ReflectResult(engine::TypeBuilder<MainController>& type);

    // --- The info panel below the creature on show (MainController_InfoBar.cpp).
    engine::Ref<ScrollRegion> infobar_scroll_region;
    // A section's text (children "Text" and "BG") and the icons beside sections.
    engine::Ref<engine::GameObject> info_bar_text_template;
    engine::Ref<engine::GameObject> icon_level_bar;  // children "Text" and "xp bar" (with its "bg")
    engine::Ref<engine::GameObject> icon_special_ability;
    engine::Ref<engine::GameObject> icon_location;
    engine::Ref<engine::GameObject> icon_lifespan;
    engine::Ref<engine::GameObject> icon_temperament;
    engine::Ref<engine::GameObject> icon_preferred_food;
    engine::Ref<engine::GameObject> icon_strength;
    engine::Ref<engine::GameObject> icon_speed;
    engine::Ref<engine::GameObject> icon_intelligence;
    engine::Ref<engine::GameObject> icon_beauty;
    engine::Ref<engine::GameObject> icon_mystical;
    std::vector<engine::Ref<engine::GameObject>> instantiated_info_bar_elements;
    engine::RoutineHandle draw_info_bar;

    // Rebuilds the panel from result_data; the saved view's details pass true.
    void DrawInfoBarArea(bool is_saved_screen);
    // Lays the sections out one per frame, each once its text has been measured.
    engine::Routine DrawInfoBarAreaRoutine(std::vector<InfoSection> text_elements);
    // The level bar icon: the level, and the experience filling up towards the next.
    void ShowLevelBar(engine::GameObject& bar, int32_t level);
    void HideAndResetInfobar();
    void EnableInfobarScroll();
    static void ReflectInfoBar(engine::TypeBuilder<MainController>& type);

    // --- What the background, the colour scheme and the layout place or paint (MainController_Layout.cpp).
    engine::Ref<engine::Image> background_gradient_img;
    std::shared_ptr<const engine::Material> mat_animated_gradient;
    engine::Ref<engine::GameObject> infobar_bg;
    float infobar_bg_max_height_ = 690;
    // The big result picture in the phone and the tablet layout, and their masks.
    engine::Ref<engine::GameObject> breed_result_graphic;
    engine::Ref<engine::GameObject> breed_result_graphic_tablet;
    engine::Ref<engine::Image> result_mask;
    engine::Ref<engine::Image> result_mask_tablet;
    bool regular_mask_set = false;
    bool tablet_mask_set = false;

    // Gives the big result picture the circular mask of the current layout kind, each made once per scene.
    void AssignAnimalGraphicsMask();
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
