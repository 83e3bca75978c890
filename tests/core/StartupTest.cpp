// Start-up as a timeline on the simulated clock: the hub and the persistent
// services object start side by side and meet only through their flags.
#include "core/MainController.h"
#include "engine/core/Time.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/text/DateTime.h"
#include "framework/LogError.h"
#include "framework/PopupController.h"
#include "framework/ResourceControl.h"
#include "framework/WindowControl.h"
#include "menus/MenuController.h"
#include "services/AdvertControl.h"
#include "services/PersistentServicesStartup.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <thread>

namespace zorbel {
namespace {

using testing::GameWorld;

// Indexes the hub's start-up marks by stage name. emplace keeps the first frame if a stage was
// marked twice. The marks belong to the hub that Instance points to now, so a call after a restart
// reads the new hub's timeline. Callers use at(), so a stage that was never marked throws and
// fails the test.
std::map<std::string, int64_t> MarkFrames() {
    std::map<std::string, int64_t> frames;
    for (const auto& mark : MainController::Instance->startup_marks()) frames.emplace(mark.stage, mark.frame);
    return frames;
}

engine::DateTime Now() { return engine::Time::UtcNowDateTime(); }

TEST(Startup, StagesInOrderOneControllerPerFrame) {
    GameWorld game;
    game.LoadGame();

    // The services object binds its singletons only after the hub hooked the log,
    // and the hub waits for it before starting the asset loader.
    std::optional<int64_t> services_bound_at;
    // The predicate also serves as a probe. The flag stays set once raised, so the
    // !services_bound_at guard keeps the first frame at which it was seen instead of overwriting
    // it on later checks. It returns only the completion state, so stepping goes on after the flag
    // has been noted.
    ASSERT_TRUE(game.StepUntil([&] {
        if (!services_bound_at && PersistentServicesStartup::persistent_instances_set) {
            services_bound_at = game.world().clock().frameCount();
        }
        return GameWorld::StartUpComplete();
    }));
    auto frames = MarkFrames();
    // Must be fatal, because the next lines dereference the optional.
    ASSERT_TRUE(services_bound_at);
    // These bounds allow equality, since one stage can follow another within the same frame. Only
    // the step to assets_ready is strict: loading starts after the wait for the services has
    // ended, so it has to finish in a later frame.
    EXPECT_LE(frames.at("error_log_ready"), *services_bound_at);
    EXPECT_LE(frames.at("instances_set"), frames.at("persistent_instances_set"));
    EXPECT_LE(*services_bound_at, frames.at("persistent_instances_set"));
    EXPECT_LT(frames.at("persistent_instances_set"), frames.at("assets_ready"));

    const char* controllers[] = {"ContentControl",      "TranslationControl", "AudioControl",
                                 "MenuController",      "AchievementsControl", "ArenaControl",
                                 "JournalControl",      "ColorSchemeControl", "ShuffleTokenControl",
                                 "TradeControl",        "DebugCanvasLines",   "VideoDriverNew",
                                 "ScreenResolutionUtils"};
    int64_t previous = frames.at("assets_ready");
    // With assets_ready at frame 40, ContentControl must be at 41, TranslationControl at 42 and so
    // on to ScreenResolutionUtils at 53, which puts setup_complete at 54. The array order is
    // therefore the required initialisation order. Moving previous to the observed frame, not the
    // expected one, makes a single gap fail once instead of failing every controller after it.
    for (const char* controller : controllers) {
        const int64_t at = frames.at(std::string("init ") + controller);
        EXPECT_EQ(at, previous + 1) << controller;
        previous = at;
    }
    EXPECT_EQ(frames.at("setup_complete"), previous + 1);

    // The services object went on to its own services once the assets answered.
    EXPECT_TRUE(AdvertControl::Instance.alive());
    EXPECT_FALSE(MainController::Instance->connecting_screen->activeSelf());
    EXPECT_TRUE(MenuController::Instance->menu_open);
}

TEST(Startup, BootSceneLoadsTheGame) {
    GameWorld game;
    // Enters through the Boot scene instead of LoadGame. After 0.4 simulated seconds the hub must
    // still not exist, which shows that Boot does not contain it and that the move to the Game
    // scene comes later.
    ASSERT_TRUE(game.world().scenes().LoadScene("Boot"));
    game.world().StepSeconds(0.4);
    EXPECT_FALSE(MainController::Instance.alive());
    ASSERT_TRUE(game.StepUntil(GameWorld::StartUpComplete));
    EXPECT_EQ(game.world().scenes().activeScene().name(), "Game");
}

TEST(Startup, FreshInstallKeys) {
    GameWorld game;
    ASSERT_TRUE(game.StartUp());
    auto& prefs = game.prefs();
    EXPECT_EQ(prefs.GetInt("update_version"), 5);
    EXPECT_EQ(prefs.GetInt("n_sessions"), 1);
    // Either of the two values is valid, so the test accepts both instead of relying on one
    // particular draw.
    const int first_shiny = prefs.GetInt("when_get_first_shiny");
    EXPECT_TRUE(first_shiny == 4 || first_shiny == 5) << first_shiny;
    // Before the age gate has answered, the terms check holds back every other
    // start-up popup: the update reminder is not consulted, so no deadline yet.
    EXPECT_FALSE(prefs.HasKey("must_update_by"));
    // Nothing to tell the player on a fresh install: the first-run menu, no popup.
    EXPECT_EQ(PopupController::Instance->curr_popup, PopupController::popup::none);
    EXPECT_TRUE(MenuController::Instance->menu_button_BEGIN->activeInHierarchy());
    // The counters are on disk, not only in memory.
    engine::KeyValueStore reread(game.world().dataFolder(), game.world().log());
    EXPECT_EQ(reread.GetInt("n_sessions"), 1);
}

TEST(Startup, UpdateReminder) {
    struct Case {
        const char* name;
        // When set, this takes precedence over stored_text. The deadline is computed inside the
        // loop because it depends on the clock of the world built for that case.
        std::optional<double> deadline_days;  // from now; nullopt: the stored text below
        const char* stored_text;
        const char* stored_version;
        bool shows;
        // True when start-up must replace the stored deadline with a new one. This is independent
        // of shows: an empty deadline is replaced without a popup.
        bool restamped;
    };
    // The version is what separates the two overdue rows: 30 days late under 0.9.0 only renews the
    // deadline, while one day late under 1.0.0 also shows the popup. Text that does not parse is
    // left exactly as stored and shows nothing, unlike blank text, which is renewed.
    const Case cases[] = {
        {"empty", std::nullopt, "", "1.0.0", false, true},
        {"blank", std::nullopt, "  \t", "1.0.0", false, true},
        {"other version, long due", -30, nullptr, "0.9.0", false, true},
        {"due", -1, nullptr, "1.0.0", true, true},
        {"not due", 5, nullptr, "1.0.0", false, false},
        {"unparsable", std::nullopt, "12/1/2026 3:00:00 PM", "1.0.0", false, false},
    };
    // Each case gets its own world, so neither preferences nor an open popup carries over. The
    // preferences have to be written before StartUp, which reads them.
    for (const auto& c : cases) {
        GameWorld game;
        auto& prefs = game.prefs();
        // Not the first start (the age gate answered, the terms accepted, the welcome-back tokens given).
        prefs.SetInt("n_sessions", 3);
        prefs.SetInt("got_2_sessions_token", 1);
        prefs.SetString("age_gate", "is_adult");
        prefs.SetInt("terms_accepted", 1);
        prefs.SetInt("update_version", 5);
        std::string stored = c.stored_text ? c.stored_text : "";
        if (c.deadline_days) stored = engine::FormatRoundTrip(Now().AddDays(*c.deadline_days));
        prefs.SetString("must_update_by", stored);
        prefs.SetString("last_updated_version", c.stored_version);

        ASSERT_TRUE(game.StartUp()) << c.name;
        const bool shown = PopupController::Instance->curr_popup == PopupController::popup::update_game;
        EXPECT_EQ(shown, c.shows) << c.name;
        const std::string now_stored = prefs.GetString("must_update_by");
        // Compares the raw text, so even a rewrite of an equivalent date would count as a change.
        // In the "due" case the text moves from one day ago to about 21 days ahead.
        EXPECT_EQ(now_stored != stored, c.restamped) << c.name;
        if (c.restamped) {
            const auto deadline = engine::ParseRoundTrip(now_stored);
            ASSERT_TRUE(deadline) << c.name;
            // The tolerance of 0.01 days is about 14 minutes. It covers the simulated time that
            // passes between the stamp made during start-up and this later reading of the clock.
            EXPECT_NEAR((*deadline - Now()).TotalDays(), 21, 0.01) << c.name;
            EXPECT_EQ(prefs.GetString("last_updated_version"), "1.0.0") << c.name;
        }
    }
}

TEST(Startup, DueReminderOffersTheStorePage) {
    // The platform is set through the world's options, before anything starts, because the address
    // expected below is the Android one.
    GameWorld game([](engine::WorldOptions& options) { options.device.platform = engine::PlatformKind::Android; });
    game.prefs().SetInt("n_sessions", 3);
    game.prefs().SetInt("got_2_sessions_token", 1);
    game.prefs().SetString("age_gate", "is_adult");
    game.prefs().SetInt("terms_accepted", 1);
    // A fixed past date with the matching version takes the same path as the "due" row of
    // UpdateReminder.
    game.prefs().SetString("must_update_by", "2020-01-01T00:00:00.0000000Z");
    game.prefs().SetString("last_updated_version", "1.0.0");
    ASSERT_TRUE(game.StartUp());
    // Fatal because PressPopupYes answers whichever popup is current. Without the reminder on
    // screen the checks after it would mean nothing.
    ASSERT_EQ(PopupController::Instance->curr_popup, PopupController::popup::update_game);
    EXPECT_TRUE(WindowControl::Instance->GetWindow("Popup - Updates").alive());
    PopupController::Instance->PressPopupYes();
    ASSERT_EQ(game.world().openedUrls().size(), 1u);
    EXPECT_EQ(game.world().openedUrls()[0], "https://store.example/android/developer/zorbel");
    EXPECT_EQ(PopupController::Instance->curr_popup, PopupController::popup::none);
}

TEST(Startup, UnknownDataFormatDoesNotStopOnTheConnectingScreen) {
    GameWorld game;
    // FreshInstallKeys shows that the game itself writes 5. A 7 must be reported in the error log
    // and left unchanged, while start-up still runs to its end.
    game.prefs().SetInt("update_version", 7);
    ASSERT_TRUE(game.StartUp());
    EXPECT_FALSE(MainController::Instance->connecting_screen->activeSelf());
    EXPECT_EQ(game.prefs().GetInt("update_version"), 7);
    const auto pending = MainController::Instance->error_log->new_logs();
    EXPECT_TRUE(std::any_of(pending.begin(), pending.end(),
                            [](const std::string& line) { return line.find("update_version 7") != std::string::npos; }));
}

TEST(Startup, RestartReloadsTheGameAndKeepsTheServicesObject) {
    GameWorld game;
    ASSERT_TRUE(game.StartUp());
    AdvertControl* services = AdvertControl::Instance.get();
    // A Ref can still be asked whether its object is alive after the reload has destroyed it. The
    // raw services pointer above is used only to compare identity.
    engine::Ref<MainController> first_hub = MainController::Instance;

    MainController::Instance->ShowRestartGamePopup();
    ASSERT_EQ(PopupController::Instance->curr_popup, PopupController::popup::okay);
    PopupController::Instance->PressPopupOkay();
    // No frame is stepped after the press, so the old hub has to be gone by the time
    // PressPopupOkay returns.
    EXPECT_FALSE(first_hub.alive());

    ASSERT_TRUE(game.StepUntil(GameWorld::StartUpComplete));
    auto frames = MarkFrames();
    // The services object is already bound: the hub passes its wait at once.
    EXPECT_EQ(frames.at("instances_set"), frames.at("persistent_instances_set"));
    EXPECT_EQ(AdvertControl::Instance.get(), services);
    EXPECT_TRUE(MainController::Instance.alive());
    // The restart counts as a session of its own: the first start stored 1, the reload makes it 2.
    EXPECT_EQ(game.prefs().GetInt("n_sessions"), 2);
    // The copy of the services object that came with the reload removed itself.
    game.world().Step();
    // Counts living root objects only, since a destroyed copy may still be listed.
    int copies = 0;
    for (auto* root : game.world().scenes().AllRootObjects()) {
        if (root->alive() && root->GetComponent<PersistentServicesStartup>()) ++copies;
    }
    EXPECT_EQ(copies, 1);
}

TEST(Startup, ASecondDeviceOnTheSameThreadStartsFromScratch) {
    // The first device's flags (the services bound, the log hooked) stay with it.
    {
        GameWorld first;
        ASSERT_TRUE(first.StartUp());
    }
    GameWorld second;
    second.LoadGame();
    // Checked before any step. A flag left over from the first world would let this hub pass its
    // wait before its own services are bound.
    EXPECT_FALSE(PersistentServicesStartup::persistent_instances_set);
    ASSERT_TRUE(second.StepUntil(GameWorld::StartUpComplete));
    EXPECT_TRUE(AdvertControl::Instance.alive());
}

TEST(Startup, EngineErrorsFromAnyThreadReachTheOverlay) {
    GameWorld game;
    game.prefs().SetInt("show_error_log", 1);
    ASSERT_TRUE(game.StartUp());
    MainController& hub = *MainController::Instance;
    EXPECT_TRUE(hub.error_obj->activeSelf());
    // The join finishes both writes before the frames are stepped, so the result does not depend
    // on thread timing. The warning is written to show that the overlay takes errors and leaves
    // out lower levels.
    std::thread([&game] {
        game.world().log().Write(engine::LogLevel::Error, "socket closed");
        game.world().log().Write(engine::LogLevel::Warning, "slow frame");
    }).join();
    game.world().Step(2);
    const std::string& shown = hub.error_text->text();
    EXPECT_NE(shown.find("<color=#ff0000>socket closed</color>\n"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("slow frame"), std::string::npos) << shown;
}

TEST(Startup, TheGamesErrorLinesReachTheDeviceLogAndTheOverlayOnce) {
    GameWorld game;
    game.prefs().SetInt("show_error_log", 1);
    ASSERT_TRUE(game.StartUp());
    // Through the sink every game file logs to, which the hub registered.
    LogError("ERROR: disk full");
    LogError("no texture _MainTex");
    game.world().Step(2);
    // LogError lines arrive in the device log as warnings, a level the overlay does not pick up
    // from there. They reach it through the sink alone, so each shows once. The _MainTex line is
    // filtered out and never gets to the device log.
    EXPECT_TRUE(game.world().log().Contains(engine::LogLevel::Warning, "ERROR: disk full"));
    EXPECT_FALSE(game.world().log().Contains(engine::LogLevel::Warning, "_MainTex"));
    const std::string& shown = MainController::Instance->error_text->text();
    // Equal first and last positions mean at most one occurrence. Both are npos when the text is
    // absent, so the next check is needed to prove it is there.
    EXPECT_EQ(shown.find("ERROR: disk full"), shown.rfind("ERROR: disk full")) << shown;
    EXPECT_NE(shown.find("ERROR: disk full"), std::string::npos) << shown;
}

TEST(Startup, OverlayStaysOffByDefault) {
    GameWorld game;
    ASSERT_TRUE(game.StartUp());
    EXPECT_FALSE(MainController::Instance->error_obj->activeSelf());
    EXPECT_FALSE(MainController::Instance->error_log->show_errors());
}

}  // namespace
}  // namespace zorbel
