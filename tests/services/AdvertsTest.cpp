// The ad SDK start-up after the age gate's answer, with scripted stand-ins of
// both SDKs: which one starts, with which consent, the load and show retries
// on the simulated clock, the privacy button and the ad decision.
#include "services/AdvertControl.h"

#include "engine/io/KeyValueStore.h"
#include "engine/sdk/PlatformSdks.h"
#include "engine/ui/Text.h"
#include "framework/PopupController.h"
#include "services/AdvertsMediation.h"
#include "services/AdvertsSecondary.h"
#include "services/RateAppControl.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace zorbel {
namespace {

using testing::GameWorld;

// A started game whose player answered the gate before with `answer`.
class AnsweredGame {
public:
    // The recorders and the script come before StartUp, so that scripted outcomes already apply to
    // the first load and to the SDK's start. The stored answer, age and accepted terms stand for a
    // player who has passed the gate, so start-up goes straight on to the SDK that fits the
    // answer.
    explicit AnsweredGame(const std::string& answer, const std::function<void(AnsweredGame&)>& script = {}) {
        auto& sdks = engine::PlatformSdks::Of(game.world());
        sdks.mediation = mediation;
        sdks.secondary = secondary;
        if (script) script(*this);
        game.prefs().SetString("age_gate", answer);
        game.prefs().SetInt("age_gate_min_age", 13);
        game.prefs().SetInt("terms_accepted", 1);
        EXPECT_TRUE(game.StartUp());
        game.world().Step(3);
    }

    // Game times of the loads after the first, relative to the one before each.
    static std::vector<double> Gaps(const std::vector<double>& times) {
        // Times fall on frames, so a wait of 2 s may measure 2.02; rounding to a tenth turns that
        // into exactly 2 and lets the tests compare with ==. Fewer than two loads give no gaps.
        std::vector<double> gaps;
        for (size_t i = 1; i < times.size(); ++i) gaps.push_back(std::round((times[i] - times[i - 1]) * 10) / 10);
        return gaps;
    }

    // Must be declared before the two recorders: members are initialised in order of declaration,
    // and both recorders are built from game.world().
    GameWorld game;
    std::shared_ptr<engine::RecordedMediationAds> mediation =
        std::make_shared<engine::RecordedMediationAds>(game.world());
    std::shared_ptr<engine::RecordedSecondaryAds> secondary =
        std::make_shared<engine::RecordedSecondaryAds>(game.world());
};

TEST(Adverts, AChildGetsTheSecondSdkWithTheNoConsentProfileGivenBeforeItStarts) {
    AnsweredGame game("is_child");
    const std::vector<engine::ConsentMetaData> profile = {
        {"targeting", "no_behavioural_ads", "true"},
        {"consent_gdpr", "given", "false"},
        {"consent_privacy", "given", "false"},
        {"age", "over_age_limit", "false"},
    };
    // Comparing whole vectors also fixes the order and the number of entries, so an extra consent
    // value would fail here.
    EXPECT_EQ(game.secondary->metadata(), profile);
    const auto& calls = game.secondary->calls();
    // Asserted, not expected, because the lines below index up to calls[5]. The four SetMetaData
    // calls match the four profile entries and must all come before Initialize.
    ASSERT_GE(calls.size(), 6u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(calls[i].what, "SetMetaData");
    EXPECT_EQ(calls[4].what, "Initialize");
    EXPECT_EQ(calls[5].what, "Load");  // once the start is complete
    EXPECT_EQ(game.secondary->game_id(), "0000000");
    EXPECT_FALSE(game.secondary->test_mode());
    EXPECT_TRUE(game.mediation->calls().empty());
}

TEST(Adverts, AnAdultGetsTheMediationSdkWithNoConsentValueSet) {
    AnsweredGame game("is_adult");
    EXPECT_TRUE(game.mediation->sdk_key_set());
    // One Initialize and one load: a successful first load causes no retry and no second request.
    EXPECT_EQ(game.mediation->CountOf("Initialize"), 1);
    EXPECT_EQ(game.mediation->CountOf("LoadInterstitial"), 1);
    EXPECT_EQ(game.mediation->extra_parameters().at("content_url"), "https://store.example/android/zorbel");
    EXPECT_TRUE(game.secondary->calls().empty());
    // The SDK key is given to the SDK, never to the log.
    for (const auto& entry : game.game.world().log().Entries()) EXPECT_EQ(entry.message.find("PLACEHOLDER_"), std::string::npos);
}

TEST(Adverts, MediationLoadsAreRetriedWithCappedDoublingWaitsWithoutEnd) {
    AnsweredGame game("is_adult", [](AnsweredGame& g) {
        // Eight failures are queued, so the ninth load succeeds and nine loads give eight gaps.
        // The wait doubles from 2 s up to 64 s and then stays there.
        g.mediation->load_outcomes.assign(8, engine::AdErrorInfo{204, "no fill"});
    });
    // The waits add up to 254 s; the extra second leaves room for the frames between a failure and
    // its retry.
    game.game.world().StepSeconds(2 + 4 + 8 + 16 + 32 + 64 + 64 + 64 + 1);
    const auto gaps = AnsweredGame::Gaps(game.mediation->TimesOf("LoadInterstitial"));
    EXPECT_EQ(gaps, (std::vector<double>{2, 4, 8, 16, 32, 64, 64, 64}));
    EXPECT_TRUE(game.game.world().log().Contains(engine::LogLevel::Warning,
                                                 "Interstitial failed to load with error code: 204 and message: no fill"));
}

TEST(Adverts, SecondSdkLoadsAreRetriedFiveTimesThenGivenUp) {
    AnsweredGame game("is_child", [](AnsweredGame& g) {
        // Six loads are made, the first and five retries, but seven failures are queued. The loads
        // therefore stop because of the retry limit and not because one succeeded.
        g.secondary->load_outcomes.assign(7, engine::SdkFailure{"NO_FILL", "nothing to show"});
    });
    // The five waits take 62 s; in the further 60 s no other load may appear.
    game.game.world().StepSeconds(2 + 4 + 8 + 16 + 32 + 60);
    const auto gaps = AnsweredGame::Gaps(game.secondary->TimesOf("Load"));
    EXPECT_EQ(gaps, (std::vector<double>{2, 4, 8, 16, 32}));
    const auto& log = game.game.world().log();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Log, "Retrying load in 2 sec (Attempt 1/5)..."));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Log, "Retrying load in 32 sec (Attempt 5/5)..."));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Max load retries reached; no further attempts."));
}

TEST(Adverts, ASecondSdkShowThatStartsBeforeFailingRetriesFromTheFirstWaitAgain) {
    AnsweredGame game("is_child");
    auto& secondary = *AdvertsSecondary::Instance;
    // In each pair the flag says whether the show starts, and the second value is the failure that
    // follows, if there is one. The three shows are: fails without starting, starts and then
    // fails, starts and completes.
    game.secondary->show_outcomes = {{false, engine::SdkFailure{"INTERNAL", "a"}},
                                     {true, engine::SdkFailure{"INTERNAL", "b"}},
                                     {true, std::nullopt}};
    secondary.ShowInterstitial();
    game.game.world().StepSeconds(0.5);
    EXPECT_EQ(secondary._showRetryCount, 1);
    // By 3 s the retry due after 2 s has run. Its start set the count to 0 and its failure raised
    // it to 1; without the reset the count would be 2.
    game.game.world().StepSeconds(2.5);  // the retry started, then failed: counted from 0 again
    EXPECT_EQ(secondary._showRetryCount, 1);
    // The next wait is again 2 s, so the third show comes at about 4 s of the 5.5 s stepped in
    // all. With a doubled wait it would not come before 6 s and Show would be counted only twice.
    game.game.world().StepSeconds(2.5);
    EXPECT_EQ(secondary._showRetryCount, 0);
    EXPECT_EQ(game.secondary->CountOf("Show"), 3);
}

TEST(Adverts, ThePrivacyButtonHasThreeOutcomes) {
    {
        // Each game has a block of its own because the controllers are reached through static
        // Instance pointers: one game has to end before the next one starts.
        AnsweredGame child("is_child");
        AdvertControl::Instance->ClickedViewPrivacySettings();
        EXPECT_EQ(PopupController::Instance->curr_popup, PopupController::popup::none);
        EXPECT_TRUE(child.game.world().log().Contains(engine::LogLevel::Log, "privacy window"));
    }
    {
        AnsweredGame adult("is_adult");
        AdvertControl::Instance->ClickedViewPrivacySettings();
        auto* popups = PopupController::Instance.get();
        ASSERT_EQ(popups->curr_popup, PopupController::popup::okay);
        EXPECT_EQ(popups->popup_header_text->text(), "ERROR");  // headers show in capitals
        EXPECT_EQ(popups->popup_body_text->text().find("Nothing to show!"), 0u);
        // Outside the GDPR geography the SDK's consent dialog must not be asked for; the player
        // gets the popup instead.
        EXPECT_EQ(adult.mediation->CountOf("ShowConsentDialogForExistingUser"), 0);
    }
    {
        AnsweredGame gdpr("is_adult",
                          [](AnsweredGame& g) { g.mediation->geography = engine::ConsentGeography::Gdpr; });
        AdvertControl::Instance->ClickedViewPrivacySettings();
        EXPECT_EQ(gdpr.mediation->CountOf("ShowConsentDialogForExistingUser"), 1);
        EXPECT_EQ(PopupController::Instance->curr_popup, PopupController::popup::none);
    }
}

TEST(Adverts, TheDebugWindowShowsAnInterstitialOnlyOnceOneIsLoaded) {
    AnsweredGame game("is_adult",
                      [](AnsweredGame& g) { g.mediation->load_outcomes.push_back(engine::AdErrorInfo{204, "no fill"}); });
    // The first load was scripted to fail, so nothing is ready. The call may only log that; it
    // must not reach the SDK's own show.
    AdvertsMediation::Instance->ShowInterstitial();
    EXPECT_TRUE(game.game.world().log().Contains(engine::LogLevel::Log, "Interstitial not ready yet. Will load again if needed."));
    EXPECT_EQ(game.mediation->CountOf("ShowInterstitial"), 0);
    // Three seconds cover the first retry wait of 2 s.
    game.game.world().StepSeconds(3);  // the retry loaded one
    AdvertsMediation::Instance->ShowInterstitial();
    // These frames let the ad be shown and hidden. The three loads counted below are the failed
    // first one, its retry, and the one started when the ad was hidden.
    game.game.world().Step(3);
    EXPECT_EQ(game.mediation->CountOf("ShowInterstitial"), 1);
    // Hidden again: the next one loads at once.
    EXPECT_EQ(game.mediation->CountOf("LoadInterstitial"), 3);
}

TEST(Adverts, TheAdDecisionRunsOnlyTheRatingPromptAfterTheFourthAndSixthCombination) {
    AnsweredGame game("is_adult");
    auto* popups = PopupController::Instance.get();
    for (int breeds = 1; breeds <= 8; ++breeds) {
        SCOPED_TRACE(breeds);
        // All four keys are set anew in each round. The two review keys are deleted so that a
        // prompt shown at 4 cannot affect what happens at 6.
        game.game.prefs().SetInt("total_breeds", breeds);
        game.game.prefs().SetInt("player_loves_game", 1);
        game.game.prefs().DeleteKey("showed_review_screen");
        game.game.prefs().DeleteKey("showed_review2_screen");
        // Tried first with the same stored values: at 4 and 6 the popup must come from
        // fuse_creatures alone, so this context has to leave the screen empty.
        AdvertControl::Instance->TryAd(AdvertControl::ad_context::battle_mode);
        EXPECT_EQ(popups->curr_popup, PopupController::popup::none);
        AdvertControl::Instance->TryAd(AdvertControl::ad_context::fuse_creatures);
        const auto expected = breeds == 4   ? PopupController::popup::okay
                              : breeds == 6 ? PopupController::popup::yes_no
                                            : PopupController::popup::none;
        EXPECT_EQ(popups->curr_popup, expected);
        // A popup left open would fail the check for none at the start of the next round.
        if (popups->curr_popup != PopupController::popup::none) popups->HidePopupSimple();
    }
    EXPECT_EQ(game.mediation->CountOf("ShowInterstitial"), 0);
}

}  // namespace
}  // namespace zorbel
