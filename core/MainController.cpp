/*
 * Brings the game scene up in a fixed order, then keeps the error log on screen and handles the
 * restart. Start launches the DelayedStart routine, which hooks the engine log, binds the
 * controllers' static instances, waits for the persistent services and the assets, and then runs
 * Init and the controllers' own Init methods. SetupComplete stands outside that routine and does
 * the once-a-session work: the streak, one start-up popup, the menu and the session count. Log
 * lines collect in the shared error_log, from which the hub refreshes the visible text.
 */
#include "core/MainController.h"

#include "battle/BattleController.h"
#include "content/ContentControl.h"
#include "content/DownloadReceivers.h"
#include "content/VideoDriverNew.h"
#include "core/AnimationCommandsInfobar.h"
#include "core/BreedControl.h"
#include "core/ConverterControl.h"
#include "core/InstanceBinding.h"
#include "core/LoginStreakControl.h"
#include "core/ResultControl.h"
#include "core/SavedGridControl.h"
#include "core/VersionCheckControl.h"
#include "engine/core/World.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/Scene.h"
#include "framework/AnimatedSparkleControl.h"
#include "framework/AssetContract.h"
#include "framework/AudioControl.h"
#include "framework/ColorSchemeControl.h"
#include "framework/DebugCanvasLines.h"
#include "framework/GradientController.h"
#include "framework/PopupController.h"
#include "framework/ResourceControl.h"
#include "framework/SavePrefs.h"
#include "framework/ScreenResolutionUtils.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"
#include "menus/AchievementsControl.h"
#include "menus/JournalControl.h"
#include "menus/MenuController.h"
#include "menus/RewardsControl.h"
#include "menus/ShuffleTokenControl.h"
#include "multiplayer/ArenaControl.h"
#include "multiplayer/LobbyControl.h"
#include "multiplayer/PlayWithFriendsControl.h"
#include "multiplayer/TradeControl.h"
#include "multiplayer/UdpUtilities.h"
#include "prototype/SimulatorControl.h"
#include "services/PersistentServicesStartup.h"

namespace zorbel {
namespace {


// Runs `init` on the controller when it is bound; a missing one is logged once by Bind.
template <class T>
void InitIfBound(void (T::*init)()) {
    if (T* controller = T::Instance.get()) {
        (controller->*init)();
    }
}

// A file the content queue could not fetch in every try leaves the game without it.
void AskToRestart() {
    if (MainController* hub = MainController::Instance.get()) hub->ShowRestartGamePopup();
}

}  // namespace

// The four fields named here, beyond those of ReflectLayout, are the hub references that the
// StartUp contract at the end checks.
void MainController::Reflect(engine::TypeBuilder<MainController>& type) {
    ReflectLayout(type);
    type.Field("connecting_screen", &MainController::connecting_screen)
        .Field("connecting_text", &MainController::connecting_text)
        .Field("error_obj", &MainController::error_obj)
        .Field("error_text", &MainController::error_text)
        .Method("PressViewRarityTable", &MainController::PressViewRarityTable)
        .Method("ShowRestartGamePopup", &MainController::ShowRestartGamePopup)
        .Method("RestartGame", &MainController::RestartGame);
}

void MainController::Awake() {
    // RestartGame loads the scene again while assets_ready is static. An old true would let
    // DelayedStart pass its asset wait before this run's assets are ready.
    instances_set = false;
    error_log_ready = false;
    ResourceControl::assets_ready = false;
}

void MainController::Start() {
    if (connecting_screen) connecting_screen->SetActive(true);
    if (connecting_text) connecting_text->SetText("Loading Menu");
    Mark("created");
    StartRoutine(DelayedStart());
}

void MainController::OnDestroy() {
    // An id of 0 means no listener. The log belongs to the World and not to the hub, so the
    // listener has to be taken out by hand.
    if (log_listener_ != 0) {
        engine::World::Current().log().RemoveListener(log_listener_);
        log_listener_ = 0;
    }
}

void MainController::Mark(std::string stage) {
    // Each stage is stored with its frame number, so two marks tell how many frames lay between
    // them: 12 and 15 mean three frames.
    startup_marks_.push_back({std::move(stage), engine::World::Current().clock().frameCount()});
}

engine::Routine MainController::DelayedStart() {
    co_await engine::Wait(delayed_start_time);

    // Hooked before the binding step, so that engine errors raised while binding already reach the
    // error log.
    HookEngineLog();
    error_log_ready = true;
    Mark("error_log_ready");
    co_await engine::EndOfFrame();

    BindInstances();
    co_await engine::EndOfFrame();

    instances_set = true;
    Mark("instances_set");
    // Neither this wait nor the asset wait below has a time limit. When start-up hangs, the last
    // mark shows where: "instances_set" means the persistent services have not reported,
    // "persistent_instances_set" that the assets are not ready.
    co_await engine::Until([] { return PersistentServicesStartup::persistent_instances_set.get(); });
    Mark("persistent_instances_set");
    InitIfBound(&ResourceControl::Init);
    co_await engine::EndOfFrame();

    co_await engine::Until([] { return ResourceControl::assets_ready.get(); });
    Mark("assets_ready");
    // Runs in a single frame and before the controllers' own Init methods, so the saved creatures
    // and the breeder are set up ahead of them.
    Init();
    co_await engine::EndOfFrame();

    co_await InitControllersOnePerFrame();

    Mark("start_updating");
    InitIfBound(&ConverterControl::StartUpdating);
}

engine::Routine MainController::InitControllersOnePerFrame() {
    struct Step {
        const char* name;
        std::function<void()> init;
    };
    // The array order is the initialisation order. The array is a local of the coroutine, so it
    // stays alive across each co_await in the loop below.
    const Step steps[] = {
        {"ContentControl", [] { InitIfBound(&ContentControl::Init); }},
        {"TranslationControl", [] { InitIfBound(&TranslationControl::Init); }},
        {"AudioControl", [] { InitIfBound(&AudioControl::Init); }},
        {"MenuController", [] { InitIfBound(&MenuController::Init); }},
        {"AchievementsControl", [] { InitIfBound(&AchievementsControl::Init); }},
        {"ArenaControl", [] { InitIfBound(&ArenaControl::Init); }},
        {"JournalControl", [] { InitIfBound(&JournalControl::Init); }},
        {"ColorSchemeControl", [] { InitIfBound(&ColorSchemeControl::Init); }},
        {"ShuffleTokenControl", [] { InitIfBound(&ShuffleTokenControl::Init); }},
        {"TradeControl", [] { InitIfBound(&TradeControl::Init); }},
        {"DebugCanvasLines", [] { InitIfBound(&DebugCanvasLines::Init); }},
        {"VideoDriverNew", [] { InitIfBound(&VideoDriverNew::Init); }},
        {"ScreenResolutionUtils", [] { InitIfBound(&ScreenResolutionUtils::Init); }},
    };
    for (const auto& step : steps) {
        step.init();
        // The mark says that the step was passed, not that its controller exists: InitIfBound
        // skips an unbound one silently. With one frame end per step, the 13 steps spread their
        // work over as many frames.
        Mark(std::string("init ") + step.name);
        co_await engine::EndOfFrame();
    }
}

void MainController::BindInstances() {
    // Set before the other bindings, so that a controller reported missing by BindInstance already
    // goes to this hub's error log.
    Instance = this;
    engine::GameObject& hub = gameObject();
    BindInstance<BreedControl>(hub);
    BindInstance<SavedGridControl>(hub);
    BindInstance<ResultControl>(hub);
    BindInstance<VersionCheckControl>(hub);
    BindInstance<LoginStreakControl>(hub);
    BindInstance<PopupController>(hub);
    BindInstance<TranslationControl>(hub);
    BindInstance<ContentControl>(hub);
    BindInstance<AnimatedSparkleControl>(hub);
    BindInstance<ResourceControl>(hub);
    BindInstance<ConverterControl>(hub);
    BindInstance<AchievementsControl>(hub);
    BindInstance<ArenaControl>(hub);
    BindInstance<WindowControl>(hub);
    BindInstance<JournalControl>(hub);
    BindInstance<SimulatorControl>(hub);
    BindInstance<RewardsControl>(hub);
    BindInstance<UdpUtilities>(hub);
    BindInstance<PlayWithFriendsControl>(hub);
    BindInstance<LobbyControl>(hub);
    BindInstance<AudioControl>(hub);
    BindInstance<MenuController>(hub);
    BindInstance<ColorSchemeControl>(hub);
    BindInstance<ShuffleTokenControl>(hub);
    BindInstance<TradeControl>(hub);
    BindInstance<DebugCanvasLines>(hub);
    // This component sits on the info panel object and not on the hub, and the panel is reached
    // through ResultControl, so ResultControl has to be bound further up.
    if (const ResultControl* result = ResultControl::Instance.get(); result && result->infobar) {
        BindInstance<AnimationCommandsInfobar>(*result->infobar);
    } else {
        LogError("ERROR: the hub has no info panel object");
    }
    BindInstance<VideoDriverNew>(hub);
    BindInstance<GradientController>(hub);
    // The background image is a field of the hub, so it is handed over as soon as the gradient
    // controller is bound.
    if (auto* gradient = GradientController::Instance.get()) gradient->background = background_gradient_img;
    BindInstance<ScreenResolutionUtils>(hub);
}

void MainController::Init() {
    SavedGridControl& saved_grid = *SavedGridControl::Instance;

    saved_grid.InitSavedCreatures();

    if (auto* popup = PopupController::Instance.get()) {
        if (popup->popup_obj) popup->popup_obj->SetActive(false);
    }
    InitIfBound(&MenuController::FullyHideMenuElements);
    if (auto* content = ContentControl::Instance.get()) {
        content->needs_to_check_version = true;
        content->needs_to_change_roster = false;
    }
    InitIfBound(&PopupController::HideAllOnStart);

    // Only a stored 1 shows the log; a missing key counts as 0 and hides it. The setting is
    // applied first because error_obj on the next line takes its state from the log.
    error_log->SetShowErrors(engine::Prefs().GetInt("show_error_log", 0) == 1);
    if (error_obj) error_obj->SetActive(error_log->show_errors());
    InitIfBound(&MenuController::RedrawShowErrorLog);
    saved_grid.LoadAllQuickFacts();
    // The routine is started on the saved grid itself, and Init goes on without waiting for the
    // graphics to finish.
    saved_grid.StartRoutine(saved_grid.LoadSavedButtonGraphics());
    // The catalogue, the current roster and its countdown, and the animal grid.
    InitIfBound(&BreedControl::InitBreeder);
}

void MainController::HideConnectingsScreen() {
    if (connecting_screen) connecting_screen->SetActive(false);
}

void MainController::SetupComplete() {
    if (auto* breed = BreedControl::Instance.get()) breed->check_for_roster_expire = true;
    LoginStreakControl* streak = LoginStreakControl::Instance.get();
    if (streak) streak->IncrementRewardsStreak();

    // At most one start-up popup: the first check that reports true ends the search.
    auto* popups = PopupController::Instance.get();
    auto* versions = VersionCheckControl::Instance.get();
    const bool terms = popups != nullptr && popups->TryShowTermsAndConditionsOnStartup();
    // The checks run in order: terms, rewards streak, shuffle streak, update. A later one is not
    // even called once an earlier one reports true. When the terms are shown, for instance, the
    // welcome-back gift is neither given nor flagged, so it stays due for a later session.
    if (!terms && !(streak && (streak->TryShowRewardsStreakPopup() || streak->TryShowShuffleStreakPopup())) && versions) {
        versions->TryShowUpdateGamePopup();
    }
    // Comes after the popup check, which stays silent once the token's flag is 1; paying first
    // could suppress the popup for the very token being paid.
    if (streak) streak->TryUnlockRewardsStreakToken();

    auto& prefs = engine::Prefs();
    const int n = prefs.GetInt("n_sessions", 0);
    InitIfBound(&GradientController::SetTargetGradientMenu);
    if (auto* menu = MenuController::Instance.get()) menu->ShowMenu(n == 0);
    // Raised only after the popup checks. Raising it earlier would hand out the welcome-back
    // tokens in the first session. The menu gets the test on the old value, so n == 0 holds for
    // the first session alone.
    prefs.SetInt("n_sessions", n + 1);

    // A stored 0 means that no target has been drawn yet, so a drawn one is kept. The target
    // counts from the breeds already made: with total_breeds at 10 and an r of 4, 14 is stored.
    if (prefs.GetInt("when_get_first_shiny", 0) == 0) {
        const int r = engine::World::Current().random().Range(4, 6);
        prefs.SetInt("when_get_first_shiny", prefs.GetInt("total_breeds", 0) + r);
    }
    // The session count and the reminder stamp must outlive a crash later in the session.
    SavePrefs("the settings");
    Mark("setup_complete");
}

// ---------------------------------------------------------------- error log

void MainController::LogError(std::string str) {
    if (auto* hub = Instance.get()) {
        // The device's log keeps the line too (the terminal writes it to a file), as a
        // warning: the overlay takes only the engine's errors back, so it is never shown twice.
        if (hub->error_log->LogError(str)) engine::Debug::LogWarning(std::move(str));
    } else {
        // Before the hub is bound (or after it went away) the line still reaches a log.
        engine::Debug::LogError(std::move(str));
    }
}

void MainController::HookEngineLog() {
    auto& log = engine::World::Current().log();
    // Hooking again replaces the earlier listener; with two registered, each engine message would
    // be handled twice.
    if (log_listener_ != 0) log.RemoveListener(log_listener_);
    // The listener holds the error log, not the hub: it may run on another
    // thread at the moment the hub is destroyed.
    std::weak_ptr<ErrorLog> sink = error_log;
    // Once the error log is gone, lock gives null and the message is dropped. The listener
    // receives no stack trace, so an empty one is passed on.
    log_listener_ = log.AddListener([sink](engine::LogLevel level, const std::string& message) {
        if (auto target = sink.lock()) target->HandleLog(message, {}, level);
    });
}

void MainController::HandleLog(std::string_view logString, std::string_view stackTrace, engine::LogLevel type) {
    error_log->HandleLog(logString, stackTrace, type);
}

void MainController::PrintLog(std::string str) {
    // Refreshes the visible text at once, unlike HandleLog, which leaves that to FixedUpdate.
    error_log->PrintLog(std::move(str));
    if (error_text) error_text->SetText(error_log->error_text());
}

void MainController::FixedUpdate() {
    // Lines from the engine log listener may arrive on another thread. The listener touches only
    // the error log, and the text object is updated here, and only when the drain reports
    // something new.
    if (error_log->DrainOnFixedStep() > 0 && error_text) {
        error_text->SetText(error_log->error_text());
    }
}

// ---------------------------------------------------------------- restart

void MainController::ShowRestartGamePopup() {
    if (auto* audio = AudioControl::Instance.get()) audio->PlaySfxPopup();
    auto* popups = PopupController::Instance.get();
    if (popups == nullptr) {
        LogError("ERROR: restart popup before start-up bound the popups");
        return;
    }
    popups->ShowPopupOkay(Translated("ERROR"), Translated("Oops! Something went wrong. The game will restart now"),
                          PopupController::popup_color::undefined, [] {
                              // The callback captures nothing and looks the hub up when it runs,
                              // so it does nothing if the hub has gone in the meantime.
                              if (auto* hub = Instance.get()) hub->RestartGame();
                          },
                          "OKAY");
}

void MainController::RestartGame() {
    // The lobby is ended while its controller still exists, before the scene is replaced. If the
    // load then fails, the error is logged and the lobby stays ended.
    if (LobbyControl* lobby = LobbyControl::Instance.get()) lobby->EndAll();
    if (engine::Status loaded = engine::World::Current().scenes().LoadScene("Game"); !loaded) {
        LogError("ERROR: cannot reload the game: " + loaded.error().message);
    }
}

// ---------------------------------------------------------------- shipped scene

ZORBEL_ASSET_CONTRACT(StartUp) {
    // Both instances are dereferenced directly, so the contract can be checked only after
    // BindInstances has run. The info panel must carry AnimationCommandsInfobar because
    // BindInstances looks for it on that object.
    const MainController& hub = *MainController::Instance;
    const ResultControl& result = *ResultControl::Instance;
    contract.Reference("MainController.connecting_screen", hub.connecting_screen);
    contract.Reference("MainController.connecting_text", hub.connecting_text);
    contract.Reference("MainController.error_obj", hub.error_obj);
    contract.Reference("MainController.error_text", hub.error_text);
    contract.Object("ResultControl.infobar", result.infobar.get(), {.components = {"AnimationCommandsInfobar"}});
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::MainController);
ZORBEL_CALLABLE_CONTROLLER(zorbel::MainController);
// LogError is static and copes with an unbound Instance itself, so it can be registered without a
// hub object.
ZORBEL_LOGS_ERRORS(&zorbel::MainController::LogError);
ZORBEL_TAKES_DOWNLOADS(gave_up, &zorbel::AskToRestart);
