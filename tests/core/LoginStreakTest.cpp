// The daily login streak: the day rule as a table, then a player's start-ups
// on the shipped game across a month of UTC days, with the tokens and the
// start-up popups each day brings.
#include "core/LoginStreak.h"
#include "core/MainController.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/KeyValueStore.h"
#include "framework/PopupController.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

namespace zorbel {
namespace {

engine::DateTime Utc(int year, int month, int day, int hour = 0, int minute = 0) {
    return *engine::DateTime::FromParts(year, month, day, hour, minute, 0, 0, engine::DateTimeKind::Utc);
}

TEST(LoginStreakRules, TheStreakFollowsUtcCalendarDays) {
    const engine::DateTime now = Utc(2026, 12, 17, 0, 1);
    struct Case {
        const char* what;
        std::optional<std::string> stored;
        int32_t days_before;
        int32_t days_after;
        bool problem;
    };
    const Case cases[] = {
        {"first start-up ever", std::nullopt, 5, 0, false},
        {"the same UTC day", "2026-12-17T00:00:00.0000000Z", 4, 4, false},
        {"the next day, two minutes after the last", "2026-12-16T23:59:00.0000000Z", 4, 5, false},
        {"a day missed", "2026-12-15T00:00:00.0000000Z", 4, 0, false},
        {"a stored day after today (clock moved back)", "2026-12-18T00:00:00.0000000Z", 4, 0, false},
        {"a local time whose UTC day is yesterday", "2026-12-17T01:00:00.0000000+02:00", 4, 5, false},
        {"a damaged count below 0", "2026-12-16T00:00:00.0000000Z", -7, 1, false},
        {"a count at the top of its range", "2026-12-16T00:00:00.0000000Z", std::numeric_limits<int32_t>::max(),
         std::numeric_limits<int32_t>::max(), false},
        {"text that is no date", "last tuesday", 4, 0, true},
        {"an empty text", "", 4, 0, true},
    };
    for (const Case& c : cases) {
        const StreakDay day = AdvanceLoginStreak(c.stored, c.days_before, now);
        EXPECT_EQ(day.days_in_a_row, c.days_after) << c.what;
        EXPECT_EQ(day.last_login, "2026-12-17T00:00:00.0000000Z") << c.what;
        EXPECT_EQ(!day.problem.empty(), c.problem) << c.what;
    }
}

TEST(LoginStreakRules, TheTokenOfAStreakIsTheLongestReached) {
    EXPECT_FALSE(StreakTokenFor(7));
    EXPECT_EQ(StreakTokenFor(8)->flag, "got_8_day_token");
    EXPECT_EQ(StreakTokenFor(29)->shown_days, "8");
    EXPECT_EQ(StreakTokenFor(30)->flag, "got_30_day_token");
    EXPECT_EQ(StreakTokenFor(400)->shown_days, "30");
}

class LoginStreakTimeline : public ::testing::Test {
protected:
    testing::GameWorld game;

    void SetUp() override {
        // A player past the age gate and the terms: the start-up slot is the streak's.
        game.prefs().SetString("age_gate", "is_adult");
        game.prefs().SetInt("terms_accepted", 1);
    }

    // Starts the game (again) at 10:00 UTC on the given day and returns the
    // header of the start-up popup, "" when none showed.
    std::string StartUpOn(engine::DateTime day) {
        const auto seconds = std::chrono::seconds(static_cast<int64_t>(day.AddHours(10).ToUnixSeconds()));
        game.world().clock().SetUtcNow(engine::UtcTime(seconds));
        EXPECT_TRUE(game.StartUp());
        const PopupController& popups = *PopupController::Instance;
        return popups.curr_popup == PopupController::popup::okay ? popups.popup_header_text->text() : "";
    }

    int32_t Stored(const char* key) { return game.prefs().GetInt(key, 0); }
};

TEST_F(LoginStreakTimeline, AMonthOfStartUpsPaysTheEightAndThirtyDayTokensOnce) {
    const engine::DateTime first = Utc(2026, 12, 1);
    for (int day = 0; day < 31; ++day) {
        const std::string popup = StartUpOn(first.AddDays(day));
        EXPECT_EQ(Stored("days_in_a_row"), day) << "day " << day + 1;
        // The second session welcomes the player back with two Refresh Tokens.
        if (day == 1) {
            EXPECT_EQ(popup, "REFRESH TOKENS");
        }
        const bool streak_popup = day == 8 || day == 30;
        EXPECT_EQ(popup == "UNLOCK TOKEN", streak_popup) << "day " << day + 1 << ": " << popup;
        EXPECT_EQ(Stored("reward_tokens"), day < 8 ? 0 : day < 30 ? 1 : 2) << "day " << day + 1;
    }
    EXPECT_EQ(Stored("shuffle_tokens"), 4);  // the first-run two and the welcome-back two
    EXPECT_EQ(game.prefs().GetString("LastLoginDateKey"), "2026-12-31T00:00:00.0000000Z");

    // A day missed starts again; the tokens earned stay, and no day pays twice.
    StartUpOn(first.AddDays(32));
    EXPECT_EQ(Stored("days_in_a_row"), 0);
    for (int day = 33; day <= 41; ++day) EXPECT_NE(StartUpOn(first.AddDays(day)), "UNLOCK TOKEN");
    EXPECT_EQ(Stored("days_in_a_row"), 9);
    EXPECT_EQ(Stored("reward_tokens"), 2);

    // The clock moved back a day: a fresh streak, not an error.
    StartUpOn(first.AddDays(40));
    EXPECT_EQ(Stored("days_in_a_row"), 0);
}

TEST_F(LoginStreakTimeline, TheTokenIsPaidWhenTheTermsPopupTakesTheStartUpSlot) {
    game.prefs().SetInt("terms_accepted", 0);
    game.prefs().SetInt("n_sessions", 8);
    game.prefs().SetInt("got_2_sessions_token", 1);
    game.prefs().SetInt("days_in_a_row", 7);
    game.prefs().SetString("LastLoginDateKey", "2026-12-08T00:00:00.0000000Z");
    const std::string popup = StartUpOn(Utc(2026, 12, 9));
    EXPECT_NE(PopupController::Instance->curr_popup, PopupController::popup::none);
    EXPECT_NE(popup, "UNLOCK TOKEN");
    EXPECT_EQ(Stored("days_in_a_row"), 8);
    EXPECT_EQ(Stored("got_8_day_token"), 1);
    EXPECT_EQ(Stored("reward_tokens"), 1);
}

TEST_F(LoginStreakTimeline, AStoredDateThatDoesNotParseRestartsTheStreakWithALogLine) {
    game.prefs().SetInt("days_in_a_row", 12);
    game.prefs().SetString("LastLoginDateKey", "31/12/2026 sometime");
    StartUpOn(Utc(2026, 12, 9));
    EXPECT_TRUE(testing::GameWorld::StartUpComplete());
    EXPECT_EQ(Stored("days_in_a_row"), 0);
    EXPECT_EQ(game.prefs().GetString("LastLoginDateKey"), "2026-12-09T00:00:00.0000000Z");
    bool logged = false;
    for (const auto& line : testing::GameWorld::PendingErrorLines()) logged |= line.find("31/12/2026 sometime") != std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace zorbel
