/*
 * Works out today's streak record from the stored day and count, and the token a count earns,
 * without touching storage.
 */
#include "core/LoginStreak.h"

#include "core/StoredCount.h"

namespace zorbel {

StreakDay AdvanceLoginStreak(const std::optional<std::string>& stored, int32_t days_in_a_row,
                             const engine::DateTime& now) {
    const engine::DateTime today = now.ToUniversalTime().Date();
    StreakDay day;
    day.last_login = engine::FormatRoundTrip(today);
    if (!stored) return day;
    const auto last = engine::ParseRoundTrip(*stored);
    if (!last) {
        day.problem = "the last login date \"" + *stored + "\" cannot be read; the streak starts again";
        return day;
    }
    const int32_t kept = CountAsStored(days_in_a_row);
    // Both days are cut to midnight UTC, so 23:59 followed by 00:01 gives 1. A gap of 2 or -1
    // matches neither line below and leaves the default 0.
    const int64_t days_since = (today - last->ToUniversalTime().Date()).ticks / engine::kTicksPerDay;
    if (days_since == 0) day.days_in_a_row = kept;
    if (days_since == 1) day.days_in_a_row = CountPlus(kept, 1);
    return day;
}

std::optional<StreakToken> StreakTokenFor(int32_t days_in_a_row) {
    // The longer streak is tested first because 30 also passes the test for 8.
    if (days_in_a_row >= 30) return StreakToken{"got_30_day_token", "30"};
    if (days_in_a_row >= 8) return StreakToken{"got_8_day_token", "8"};
    return std::nullopt;
}

}  // namespace zorbel
