// The rating prompt in the started game: the feedback popup and its stars,
// the review request and its draw with a seeded engine random, and the
// store's review flow through a scripted stand-in.
#include "services/RateAppControl.h"

#include "engine/core/Random.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/sdk/PlatformSdks.h"
#include "engine/ui/ScreenText.h"
#include "engine/ui/Text.h"
#include "framework/PopupController.h"
#include "framework/WindowControl.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace zorbel {
namespace {

using testing::GameWorld;

class RateAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The recorded review goes in before StartUp, so the game meets it from its first frame
        // on.
        engine::PlatformSdks::Of(game.world()).review = review;
        // Both answers are stored before StartUp, since the started game is to find the age gate
        // and the terms already settled.
        game.prefs().SetString("age_gate", "is_adult");
        game.prefs().SetInt("terms_accepted", 1);
        ASSERT_TRUE(game.StartUp());
        game.world().Step(3);
        rating = RateAppControl::Instance.get();
        popups = PopupController::Instance.get();
        ASSERT_NE(rating, nullptr);
    }

    engine::GameObject* StarsWindow() const {
        // Looks the window up afresh on each call, so a closed window shows as null and no test
        // holds on to an old pointer.
        return WindowControl::Instance->GetWindow(RateAppControl::rate_stars_window).get();
    }
    // The draw the next AttemptRateScreenPart2 makes, taken from a fresh seed.
    float SeedNextDraw(uint32_t seed) {
        // The engine's random and the separate generator start from the same seed, so the value
        // can be known without using up the engine's first draw. Any other engine draw before the
        // attempt would break the match.
        engine::Random::InitState(seed);
        return engine::RandomGenerator(seed).value();
    }

    GameWorld game;
    // Built from game.world(), so it must stay declared after game. The pointer is shared with
    // PlatformSdks, which lets the tests read the counts and set errors while the game uses the
    // same object.
    std::shared_ptr<engine::RecordedStoreReview> review = std::make_shared<engine::RecordedStoreReview>(game.world());
    RateAppControl* rating = nullptr;
    PopupController* popups = nullptr;
};

TEST_F(RateAppTest, TheFeedbackPopupOffersFiveStarsAndClosesOneSecondAfterAChoice) {
    ASSERT_TRUE(rating->AttemptRateScreenPart1());
    EXPECT_EQ(game.prefs().GetInt("showed_review_screen", 0), 1);
    EXPECT_EQ(popups->curr_popup, PopupController::popup::okay);
    EXPECT_EQ(popups->popup_header_text->text(), "FEEDBACK");
    EXPECT_FALSE(popups->popup_okay_button->activeSelf());
    game.world().Step();
    const std::string screen = engine::ScreenText::Format(engine::ScreenText::Read());
    for (const char* label : {"1 STAR", "2 STARS", "3 STARS", "4 STARS", "5 STARS"}) {
        EXPECT_NE(screen.find(label), std::string::npos) << label << "\n" << screen;
    }
    // A second attempt is refused while the first popup is still up and showed_review_screen is
    // already 1.
    EXPECT_FALSE(rating->AttemptRateScreenPart1());

    // Goes by class and method name with an int32 argument, unlike the direct call in the
    // five-star test. Four stars is below five, so player_loves_game must stay unwritten at the
    // end.
    WindowControl::Instance->TriggerFunction("RateAppControl", "ClickedRateStar", engine::MessageArg{int32_t{4}});
    ASSERT_NE(StarsWindow(), nullptr);
    EXPECT_FALSE(StarsWindow()->Find("stars")->activeSelf());
    EXPECT_TRUE(StarsWindow()->Find("spinner-sending")->activeSelf());
    // The two waits bracket the one-second delay: at 0.9 s the window still stands, at 1.1 s it is
    // gone.
    game.world().StepSeconds(0.9);
    EXPECT_NE(StarsWindow(), nullptr);
    game.world().StepSeconds(0.2);
    EXPECT_EQ(StarsWindow(), nullptr);
    EXPECT_EQ(popups->curr_popup, PopupController::popup::none);
    EXPECT_FALSE(game.prefs().HasKey("player_loves_game"));
}

TEST_F(RateAppTest, FiveStarsMakeTheReviewRequestCertain) {
    rating->AttemptRateScreenPart1();
    rating->ClickedRateStar(5);
    EXPECT_EQ(game.prefs().GetInt("player_loves_game", 0), 1);
    // Waits past the one-second close, so the feedback popup is gone before the review request
    // opens its own.
    game.world().StepSeconds(1.1);
    // With odds of 0 no draw can lie below them, so only the stored player_loves_game can let the
    // request through.
    rating->odds_NFS = 0;
    ASSERT_TRUE(rating->AttemptRateScreenPart2(false));
    EXPECT_EQ(popups->curr_popup, PopupController::popup::yes_no);
    EXPECT_EQ(popups->popup_header_text->text(), "REVIEW");
    EXPECT_NE(popups->popup_body_text->text().find("App Store"), std::string::npos);  // not an Android device
    EXPECT_EQ(game.prefs().GetInt("showed_review2_screen", 0), 1);
    // Asked once, however often the count comes round again.
    popups->PressPopupNo();
    EXPECT_FALSE(rating->AttemptRateScreenPart2(false));
    EXPECT_EQ(popups->curr_popup, PopupController::popup::none);
}

TEST_F(RateAppTest, WithoutFiveStarsTheDrawDecides) {
    const float draw = SeedNextDraw(7);
    // The comparison is strict, and the odds sit one float step from the draw d on either side:
    // just below d the attempt fails, just above d it succeeds. A change from < to <= alone would
    // go unnoticed here, but a different draw or a coarser comparison would not.
    rating->odds_NFS = std::nextafter(draw, 0.0f);  // the draw is not below the odds
    EXPECT_FALSE(rating->AttemptRateScreenPart2(false));
    EXPECT_FALSE(game.prefs().HasKey("showed_review2_screen"));

    // The failed attempt used up the draw, so the same seed is set again to bring d back. A second
    // try is possible because the failure did not write showed_review2_screen.
    SeedNextDraw(7);
    rating->odds_NFS = std::nextafter(draw, 1.0f);
    EXPECT_TRUE(rating->AttemptRateScreenPart2(false));
    EXPECT_EQ(game.prefs().GetInt("showed_review2_screen", 0), 1);
}

TEST_F(RateAppTest, TheDebugButtonAsksEveryTimeAndWritesNothing) {
    // Passing true skips both the draw and the asked-once rule. Each round answers no, so the next
    // one starts without an open popup.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(rating->AttemptRateScreenPart2(true));
        EXPECT_EQ(popups->curr_popup, PopupController::popup::yes_no);
        popups->PressPopupNo();
    }
    for (const char* key : {"showed_review_screen", "showed_review2_screen", "player_loves_game"}) {
        EXPECT_FALSE(game.prefs().HasKey(key)) << key;
    }
}

TEST_F(RateAppTest, SubmitReviewRunsTheStoreFlowAndAnErrorEndsItQuietly) {
    rating->AttemptRateScreenPart2(true);
    popups->PressPopupYes();
    // The flow runs over several frames after the tap: first the request, then the launch, so the
    // counts are read only after stepping.
    game.world().Step(4);
    EXPECT_EQ(review->CountOf("RequestReviewFlow"), 1);
    EXPECT_EQ(review->CountOf("LaunchReviewFlow"), 1);
    EXPECT_TRUE(game.world().log().Contains(engine::LogLevel::Log, "Launching Android Review Screen"));

    // The counts are running totals. The second request raises RequestReviewFlow from 1 to 2,
    // while LaunchReviewFlow staying at 1 shows that a failed request never reaches the launch.
    review->request_error = "store unavailable";
    rating->ClickYesOnRate();
    game.world().Step(4);
    EXPECT_EQ(review->CountOf("RequestReviewFlow"), 2);
    EXPECT_EQ(review->CountOf("LaunchReviewFlow"), 1);
    EXPECT_EQ(popups->curr_popup, PopupController::popup::none);
}

}  // namespace
}  // namespace zorbel
