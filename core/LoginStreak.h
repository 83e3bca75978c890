#pragma once
// The daily login streak as plain rules over UTC calendar days. The first
// day of a streak counts 0, each start-up on the day after the last one adds
// 1, a start-up on the same day changes nothing, and anything else (a day or
// more missed, or a stored day after today because the clock was moved back)
// starts again at 0. The 8-day token therefore comes on the ninth day in a
// row and the 30-day token on the thirty-first.
#include "engine/text/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorbel {

struct StreakDay {
    int32_t days_in_a_row = 0;
    // Today at midnight UTC in the round-trip form, to store as the last login.
    std::string last_login;
    // Set when the stored day could not be read (the streak then restarts).
    std::string problem;
};

// `stored` is "LastLoginDateKey" (nullopt when absent), `days_in_a_row` its
// stored count, `now` the current time.
StreakDay AdvanceLoginStreak(const std::optional<std::string>& stored, int32_t days_in_a_row,
                             const engine::DateTime& now);

// The token a streak of that length has earned, with the number its popup
// names; nullopt below 8 days. Past 30 days only the 30-day token counts.
struct StreakToken {
    std::string_view flag;        // "got_8_day_token" or "got_30_day_token"
    std::string_view shown_days;  // "8" or "30"
};
std::optional<StreakToken> StreakTokenFor(int32_t days_in_a_row);

}  // namespace zorbel
