// The age gate in the started game: the lookup against the content host on
// 127.0.0.1 (its answers, failures and time-out on the simulated clock), the
// minimum age it stores, the question and its two answers.
#include "services/AgeGate.h"

#include "core/MainController.h"
#include "engine/assets/PackSettings.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/sdk/PlatformSdks.h"
#include "engine/ui/Text.h"
#include "framework/PopupController.h"
#include "framework/WindowControl.h"
#include "services/AdvertControl.h"
#include "tests/support/ContentHostProcess.h"
#include "tests/support/FingerTap.h"
#include "tests/support/GameWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace zorbel {
namespace {

using ::testing::HasSubstr;
using testing::ContentHostProcess;
using testing::GameWorld;

// Distinctive enough that finding it in a log entry can only mean the key was written there.
constexpr const char* kKey = "TESTKEY12345678";

// Null while WindowControl does not exist, while the window is not open, or when the window has no
// AgeGate. Tests poll this from the first frames on and call it again after an answer, since a
// pointer kept from before would not show that the gate has closed.
AgeGate* OpenGate() {
    auto* windows = WindowControl::Instance.get();
    engine::GameObject* window = windows ? windows->GetWindow(AgeGate::window_name).get() : nullptr;
    return window ? window->GetComponent<AgeGate>() : nullptr;
}

// The question counts as asked once the yes and no buttons show and the spinner is gone. Checking
// the hierarchy also catches a button whose parent is switched off.
bool Asking() {
    AgeGate* gate = OpenGate();
    return gate && gate->obj_yes_no->activeInHierarchy() && !gate->obj_loading_spinner->activeInHierarchy();
}

// A fresh install whose lookup goes to `service`; the SDKs are recorded stand-ins.
class GateGame {
public:
    // Everything is put in place before LoadGame: the service and key that the lookup uses, the
    // recorders, and whatever the stored callback writes as left over from an earlier run. Debug
    // logging is switched on because the location lines are written at that level.
    explicit GateGame(const std::string& service, std::function<void(engine::KeyValueStore&)> stored = {}) {
        engine::PackSettings::Of(game.world()).Override("geolocation_service", service);
        engine::PackSettings::Of(game.world()).Override("geolocation_key", kKey);
        auto& sdks = engine::PlatformSdks::Of(game.world());
        sdks.mediation = mediation;
        sdks.secondary = secondary;
        if (stored) stored(game.prefs());
        game.world().log().SetDebugEnabled(true);
        game.LoadGame();
    }

    // Steps until the gate is open, letting its lookup wait for loopback answers.
    AgeGate* WaitForGate() {
        EXPECT_TRUE(game.StepUntil([] { return OpenGate() != nullptr; }));
        AgeGate* gate = OpenGate();
        if (gate && gate->location_client) gate->location_client->set_poll_wait(std::chrono::milliseconds(10));
        opened_at = game.world().clock().time();
        return gate;
    }
    bool LogHas(engine::LogLevel level, const std::string& text) { return game.world().log().Contains(level, text); }
    // Looks through the entries of every level, unlike LogHas, which needs the level; a text that
    // must not be logged must be absent from all of them.
    bool LogMentions(const std::string& text) {
        for (const auto& entry : game.world().log().Entries()) {
            if (entry.message.find(text) != std::string::npos) return true;
        }
        return false;
    }

    GameWorld game;
    std::shared_ptr<engine::RecordedMediationAds> mediation =
        std::make_shared<engine::RecordedMediationAds>(game.world());
    std::shared_ptr<engine::RecordedSecondaryAds> secondary =
        std::make_shared<engine::RecordedSecondaryAds>(game.world());
    double opened_at = 0;
};

TEST(AgeGate, EveryAnswerOfTheLookupEndsInTheQuestionWithItsAge) {
    // The shipped table: US-ALL=13, DE-ALL=16 and nothing stricter than 16.
    struct Case {
        const char* name;
        std::vector<std::string> host_switches;
        int age;
        const char* country;
        const char* region;
        engine::LogLevel level;
        const char* line;
    };
    // The country code is trimmed, so " US " is stored as US and a blank one counts as not
    // located. An empty region is stored as it is, while a missing one leaves N/A and logs an
    // error, yet the age still follows the country: 13 for the US. With no usable country the
    // result is 16, the strictest age of the table.
    const Case cases[] = {
        {"located in a region", {"--location-reply", R"({"status":"success","countryCode":" US ","region":"CA"})"}, 13,
         "US", "CA", engine::LogLevel::Debug, "Region:       CA"},
        {"located in a country", {"--location-reply", R"({"status":"success","countryCode":"DE","region":""})"}, 16,
         "DE", "", engine::LogLevel::Debug, "Country Code: DE"},
        {"no region member", {"--location-reply", R"({"status":"success","countryCode":"US"})"}, 13, "US", "N/A",
         engine::LogLevel::Error, "Exception while handling IP-API response: "},
        {"no country code", {"--location-reply", R"({"status":"success","region":"CA"})"}, 16, "N/A", "N/A",
         engine::LogLevel::Warning, "IP-API query failed or JSON parse error."},
        {"a blank country code", {"--location-reply", R"({"status":"success","countryCode":"  ","region":"CA"})"}, 16,
         "N/A", "N/A", engine::LogLevel::Warning, "IP-API query failed or JSON parse error."},
        {"not located", {"--location-reply", R"({"status":"fail","message":"private range"})"}, 16, "N/A", "N/A",
         engine::LogLevel::Warning, "IP-API query failed or JSON parse error."},
        {"no record", {"--location-reply", "[1, 2]"}, 16, "N/A", "N/A", engine::LogLevel::Warning,
         "IP-API query failed or JSON parse error."},
        {"malformed", {"--location-reply", R"({"status":"succ)"}, 16, "N/A", "N/A", engine::LogLevel::Error,
         "Exception while handling IP-API response: "},
        {"server error", {"--status", "/json/=500"}, 16, "N/A", "N/A", engine::LogLevel::Error,
         "IP-API request error: HTTP 500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The replies are fixed by the switches a host is started with, so each case runs its own
        // host and its own fresh game.
        ContentHostProcess host(testing::SampleContent(), c.host_switches);
        ASSERT_TRUE(host.running());
        GateGame game(host.base_url());
        ASSERT_NE(game.WaitForGate(), nullptr);
        ASSERT_TRUE(game.game.StepUntil(Asking, 240));
        // The default of -1 tells an age that was never stored from each age the table can give.
        EXPECT_EQ(game.game.prefs().GetInt("age_gate_min_age", -1), c.age);
        EXPECT_EQ(game.game.prefs().GetString("country_code"), c.country);
        EXPECT_EQ(game.game.prefs().GetString("region"), c.region);
        EXPECT_TRUE(game.LogHas(c.level, c.line));
        EXPECT_THAT(OpenGate()->text_body->text(), HasSubstr("<b>" + std::to_string(c.age) + "</b>"));
        // The key travelled to the host and nowhere else.
        EXPECT_FALSE(game.LogMentions(kKey));
        // The path is searched for as well, so that a logged request address is caught even if the
        // key had been cut out of it.
        EXPECT_FALSE(game.LogMentions("/json/"));
    }
}

TEST(AgeGate, TheLocationIsLoggedAtDebugLevelOnly) {
    ContentHostProcess host(testing::SampleContent());
    GateGame game(host.base_url());
    // The constructor has switched debug logging on, so it is switched off here, before the gate
    // opens and its lookup can log a location.
    game.game.world().log().SetDebugEnabled(false);
    game.WaitForGate();
    ASSERT_TRUE(game.game.StepUntil(Asking, 240));
    // Shows that the lookup did succeed; otherwise the two checks below would pass merely because
    // there was no location to log.
    EXPECT_EQ(game.game.prefs().GetString("country_code"), "US");
    EXPECT_FALSE(game.LogMentions("Country Code"));
    EXPECT_FALSE(game.LogMentions("Region:"));
}

TEST(AgeGate, AServiceThatDoesNotAnswerIsGivenUpAfterFourSecondsOfGameTime) {
    ContentHostProcess host(testing::SampleContent(), {"--stall", "/json/"});
    GateGame game(host.base_url());
    game.WaitForGate();
    // The limit of 300 frames has to cover the whole time-out, since the question appears only
    // after it.
    ASSERT_TRUE(game.game.StepUntil(Asking, 300));
    const double waited = game.game.world().clock().time() - game.opened_at;
    // The time is taken from the game's clock. The question may not come before the time-out has
    // passed, and it must follow within a tenth of a second.
    EXPECT_GT(waited, AgeGate::timeout);
    EXPECT_LT(waited, AgeGate::timeout + 0.1);
    EXPECT_TRUE(game.LogHas(engine::LogLevel::Warning, "Request timed out after 4 seconds."));
    // Giving up has the same result as an answer without a location: the strictest age, 16.
    EXPECT_EQ(game.game.prefs().GetInt("age_gate_min_age", -1), 16);
}

TEST(AgeGate, AnUnreachableOrUnsafeServiceCountsAsNotLocated) {
    struct Case {
        const char* service;
        const char* line;
    };
    const Case cases[] = {
        {"http://127.0.0.1:1", "IP-API request error: "},  // nothing listens there
        {"http://geolocation.example", "IP-API request error: the geolocation service must be reached over https"},
        {"", "IP-API request error: the geolocation service is not set to an https address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.service);
        GateGame game(c.service);
        game.WaitForGate();
        // A lookup that cannot be made must still end in the question; an error that left the
        // spinner turning would fail here.
        ASSERT_TRUE(game.game.StepUntil(Asking, 240));
        EXPECT_TRUE(game.LogHas(engine::LogLevel::Error, c.line));
        // The log names the kind of failure but not the address that was tried.
        EXPECT_FALSE(game.LogMentions("127.0.0.1:1"));
        EXPECT_EQ(game.game.prefs().GetInt("age_gate_min_age", -1), 16);
    }
}

TEST(AgeGate, AStoredAgeWithoutAnAnswerAsksAtOnceWithoutALookup) {
    ContentHostProcess host(testing::SampleContent());
    // 15 is neither the 13 nor the 16 that the lookup cases end in, so finding it in the text
    // below shows that the stored age was used.
    GateGame game(host.base_url(), [](engine::KeyValueStore& prefs) { prefs.SetInt("age_gate_min_age", 15); });
    AgeGate* gate = game.WaitForGate();
    ASSERT_NE(gate, nullptr);
    // Checked without stepping any further: with a stored age there is no spinner phase between
    // the gate's opening and its question.
    EXPECT_TRUE(Asking());
    EXPECT_EQ(gate->location_client, nullptr);
    EXPECT_THAT(gate->text_body->text(), HasSubstr("<b>15</b>"));
    // One more second gives a late request the chance to reach the host before its list of paths
    // is read.
    game.game.world().StepSeconds(1);
    EXPECT_TRUE(host.RequestedPaths().empty() ||
                std::none_of(host.RequestedPaths().begin(), host.RequestedPaths().end(),
                             [](const std::string& path) { return path == "/json/"; }));
}

TEST(AgeGate, YesRecordsTheTermsAndStartsTheMediationSdkOnly) {
    GateGame game("");
    game.WaitForGate();
    ASSERT_TRUE(game.game.StepUntil(Asking, 240));
    // The gate can already be asking while the game is still loading, so the tap waits for
    // start-up to finish.
    ASSERT_TRUE(game.game.StepUntil(testing::GameWorld::StartUpComplete));
    // A tap on the button by its label goes through the input, so this also fails if something
    // covers the button. The next test calls PressNo directly instead.
    ASSERT_TRUE(engine::testing::TapButton(game.game.world(), "YES"));
    game.game.world().Step(2);
    EXPECT_EQ(OpenGate(), nullptr);
    EXPECT_EQ(game.game.prefs().GetString("age_gate"), "is_adult");
    EXPECT_TRUE(game.game.prefs().HasKey("terms_accepted"));
    // Exactly one start: the answer must start the SDK once, and the recorder of the other SDK
    // must have received no call at all.
    EXPECT_EQ(game.mediation->CountOf("Initialize"), 1);
    EXPECT_TRUE(game.secondary->calls().empty());
    EXPECT_EQ(PopupController::Instance->curr_popup, PopupController::popup::none);
}

TEST(AgeGate, NoOpensTheChildTermsWhichStayAfterTheGateAndStartsTheSecondSdkOnly) {
    GateGame game("");
    game.WaitForGate();
    ASSERT_TRUE(game.game.StepUntil(Asking, 240));
    OpenGate()->PressNo();
    game.game.world().Step(2);
    EXPECT_EQ(OpenGate(), nullptr);
    EXPECT_EQ(game.game.prefs().GetString("age_gate"), "is_child");
    auto* popups = PopupController::Instance.get();
    ASSERT_EQ(popups->curr_popup, PopupController::popup::okay);
    EXPECT_THAT(popups->popup_body_text->text(), HasSubstr("Because you’re under 16"));
    // The answer No does not accept the terms. The key is missing here and present after the tap
    // on CONTINUE, so it is that button which records them.
    EXPECT_FALSE(game.game.prefs().HasKey("terms_accepted"));
    // The finger waits for the loading screen to go, as a player does.
    ASSERT_TRUE(game.game.StepUntil(testing::GameWorld::StartUpComplete));
    game.game.world().StepSeconds(2);
    ASSERT_TRUE(engine::testing::TapButton(game.game.world(), "CONTINUE"));
    EXPECT_TRUE(game.game.prefs().HasKey("terms_accepted"));
    EXPECT_EQ(game.secondary->CountOf("Initialize"), 1);
    EXPECT_TRUE(game.mediation->calls().empty());
}

TEST(AgeGate, StaysAboveTheMenuAndDimsOnlyWhileNoPopupDoes) {
    GateGame game("");
    game.WaitForGate();
    ASSERT_TRUE(game.game.StepUntil(testing::GameWorld::StartUpComplete));
    // One more frame after the menu has arrived, so that the gate has had its turn to move back
    // above it.
    game.game.world().Step();
    AgeGate* gate = OpenGate();
    ASSERT_NE(gate, nullptr);
    engine::GameObject* popup = WindowControl::Instance->popup_obj.get();
    // The menu came after the gate; the gate stays the last window below the popup.
    EXPECT_EQ(gate->gameObject().GetSiblingIndex(), popup->GetSiblingIndex() - 1);
    // With no popup open the gate darkens the screen behind itself. When a popup opens, the gate's
    // own background goes off, and it returns once the popup is closed; each change is checked one
    // frame after its cause.
    EXPECT_TRUE(gate->secondary_black_bg->activeSelf());

    PopupController::Instance->ShowPopupOkay("Hi", "There", PopupController::popup_color::blue, nullptr, "OKAY");
    game.game.world().Step();
    EXPECT_FALSE(gate->secondary_black_bg->activeSelf());
    PopupController::Instance->PressPopupOkay();
    game.game.world().Step();
    EXPECT_TRUE(gate->secondary_black_bg->activeSelf());
}

TEST(AgeGate, AnsweredBeforeOpensNoGateAndStartsTheMatchingSdkAtOnce) {
    // Both the answer and the age are written before the game loads, so start-up finds a gate that
    // has already been passed.
    GateGame game("", [](engine::KeyValueStore& prefs) {
        prefs.SetString("age_gate", "is_child");
        prefs.SetInt("age_gate_min_age", 16);
    });
    ASSERT_TRUE(game.game.StepUntil(testing::GameWorld::StartUpComplete));
    // The extra frames give a gate or a second Initialize that comes late the time to show up
    // before the checks.
    game.game.world().Step(5);
    EXPECT_EQ(OpenGate(), nullptr);
    EXPECT_EQ(game.secondary->CountOf("Initialize"), 1);
    EXPECT_TRUE(game.mediation->calls().empty());
}

TEST(AgeGate, ARestartWhileTheGateIsOpenNeitherRecreatesItNorStartsAnSdk) {
    GateGame game("");
    game.WaitForGate();
    ASSERT_TRUE(game.game.StepUntil(testing::GameWorld::StartUpComplete));
    MainController::Instance->RestartGame();
    // Start-up was already complete before the restart, so without this frame StepUntil could
    // return at once on the old state.
    game.game.world().Step();
    ASSERT_TRUE(game.game.StepUntil(testing::GameWorld::StartUpComplete));
    game.game.world().Step(5);
    EXPECT_EQ(OpenGate(), nullptr);
    // A restart is not an answer: nothing may be stored for the gate, and while no answer is
    // stored neither SDK may receive a call.
    EXPECT_FALSE(game.game.prefs().HasKey("age_gate"));
    EXPECT_TRUE(game.mediation->calls().empty());
    EXPECT_TRUE(game.secondary->calls().empty());
}

}  // namespace
}  // namespace zorbel
