#pragma once
// The hub of the game scene "Game": it carries every controller of the game
// as a component on the same object, runs the staged start-up that binds and
// initialises them, and offers the services most screens share (the error
// log, the restart popup, the store page). Later topics of the hub (roster,
// combining, saving, the version check) live in MainController_<Topic>.cpp.
#include "core/ErrorLog.h"
#include "engine/text/DateTime.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zorbel {

class MainController : public engine::Component {
    ENGINE_COMPONENT(MainController, engine::Component)

public:
    // One per World; these survive a reload of "Game", so the hub clears the
    // flags when it is created and a restart begins like a cold start.
    static inline thread_local engine::Ref<MainController> Instance;
    static inline thread_local bool instances_set = false;
    static inline thread_local bool error_log_ready = false;
    // Every number the game parses from stored or downloaded text uses this culture.
    static inline thread_local std::string parse_culture;
    // Trimmed from the start of downloaded stats texts: U+FEFF, U+200B to U+200F, space, tab.
    static constexpr std::array<std::string_view, 8> LeadingJunk = {
        "\xEF\xBB\xBF", "\xE2\x80\x8B", "\xE2\x80\x8C", "\xE2\x80\x8D", "\xE2\x80\x8E", "\xE2\x80\x8F", " ", "\t"};
    static constexpr int32_t level_row_spacing = 30;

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

    std::string saved_animals_folder;
    std::string saved_videos_folder;
    // While false the roster countdown never declares the roster expired.
    bool check_for_roster_expire = false;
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
