/*
 * Checks dates and time spans against fixed texts and day numbers. Two text forms are covered: a
 * general one that depends on the culture and keeps whole seconds, and a round-trip one that also
 * keeps the fraction, the kind and the UTC offset. Most tests format a value, parse the text back
 * and compare. The current culture is state that outlasts a call, so the test that switches it
 * puts it back.
 */
#include "engine/text/DateTime.h"

#include <gtest/gtest.h>

namespace {

using engine::Culture;
using engine::DateTime;
using engine::DateTimeKind;

// Builds a time from parts that must exist, since the optional is dereferenced unchecked. The
// fraction counts units of 100 ns, so 1234567 means .1234567 s, and the offset is in minutes east
// of UTC.
DateTime At(int y, int mo, int d, int h, int mi, int s, int64_t fraction = 0, DateTimeKind kind = DateTimeKind::Utc,
            int offset = 0) {
    return *DateTime::FromParts(y, mo, d, h, mi, s, fraction, kind, offset);
}

TEST(DateTime, GeneralFormPerCulture) {
    struct Case {
        const char* culture;
        DateTime time;
        const char* text;
    };
    // On the 12-hour clock midnight is written as 12 AM and half past noon as 12:30 PM, so hour 0
    // must map to 12 in both directions.
    const Case cases[] = {
        {"en-US", At(2024, 12, 27, 15, 4, 5), "12/27/2024 3:04:05 PM"},
        {"en-US", At(2026, 1, 2, 0, 0, 9), "1/2/2026 12:00:09 AM"},
        {"en-US", At(2026, 7, 4, 12, 30, 0), "7/4/2026 12:30:00 PM"},
        {"en-GB", At(2026, 7, 4, 9, 5, 0), "04/07/2026 09:05:00"},
        {"de-DE", At(2026, 7, 4, 21, 5, 0), "04.07.2026 21:05:00"},
        {"", At(2026, 7, 4, 21, 5, 0), "07/04/2026 21:05:00"},
    };
    for (const auto& c : cases) {
        const Culture culture = *Culture::Get(c.culture);
        EXPECT_EQ(engine::FormatGeneral(c.time, culture), c.text) << c.culture;
        auto parsed = engine::ParseGeneral(c.text, culture);
        ASSERT_TRUE(parsed) << c.text;
        // The parsed time is Unspecified and the expected one is Utc, yet they compare equal:
        // equality does not look at the kind, which is why it gets its own check.
        EXPECT_EQ(*parsed, c.time) << c.text;  // whole seconds survive
        EXPECT_EQ(parsed->kind(), DateTimeKind::Unspecified);
    }
}

TEST(DateTime, GeneralFormParsesStrictly) {
    const Culture us = *Culture::Get("en-US");
    struct Case {
        const char* text;
        bool ok;
    };
    // Hours run from 1 to 12 here, so both 13 and 0 are refused even with a matching AM or PM. The
    // marker may be in lower case but not missing, and nothing may follow it.
    const Case cases[] = {
        {"12/27/2024 3:04:05 PM", true},
        {"12/27/2024 3:04:05 pm", true},
        {"01/02/2024 03:04:05 AM", true},   // two digits where one is enough
        {"2/29/2024 1:00:00 AM", true},     // a leap day
        {"2/29/2023 1:00:00 AM", false},
        {"13/1/2024 1:00:00 AM", false},
        {"12/27/2024 13:04:05 PM", false},
        {"12/27/2024 0:04:05 AM", false},
        {"12/27/2024 3:4:05 PM", false},    // minutes take two digits
        {"12/27/24 3:04:05 PM", false},
        {"12/27/2024 3:04:05", false},
        {"12/27/2024 3:04:05 PM ", false},
        {"27.12.2024 15:04:05", false},     // another culture's text
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::ParseGeneral(c.text, us).has_value(), c.ok) << c.text;

    // Text written under one culture does not silently read as another date.
    const std::string german = engine::FormatGeneral(At(2026, 3, 4, 5, 6, 7), *Culture::Get("de-DE"));
    EXPECT_FALSE(engine::ParseGeneral(german, us));
    EXPECT_FALSE(engine::ParseGeneral("04/03/2026 05:06:07", *Culture::Get("de-DE")));
}

TEST(DateTime, CurrentCultureIsSwitchable) {
    // Holds as long as other tests leave the current culture alone; the switch back to en-US
    // further down keeps it true for those that run later.
    EXPECT_EQ(engine::CurrentCulture().name, "en-US");
    engine::SetCurrentCulture(*Culture::Get("de-DE"));
    EXPECT_EQ(engine::FormatGeneral(At(2026, 3, 4, 5, 6, 7)), "04.03.2026 05:06:07");
    engine::SetCurrentCulture(*Culture::Get("en-US"));
    EXPECT_EQ(engine::FormatGeneral(At(2026, 3, 4, 5, 6, 7)), "3/4/2026 5:06:07 AM");
}

TEST(DateTime, RoundTripFormKeepsKindAndTicks) {
    struct Case {
        DateTime time;
        const char* text;
    };
    // The fraction is written with seven digits even when it is zero. The suffix carries the kind:
    // Z for Utc, an offset for Local (90 minutes become +01:30, -300 become -05:00), nothing for
    // Unspecified.
    const Case cases[] = {
        {At(2026, 12, 17, 0, 0, 0), "2026-12-17T00:00:00.0000000Z"},
        {At(2026, 1, 9, 23, 59, 58, 1234567), "2026-01-09T23:59:58.1234567Z"},
        {At(2026, 1, 9, 8, 0, 0, 5, DateTimeKind::Local, 90), "2026-01-09T08:00:00.0000005+01:30"},
        {At(2026, 1, 9, 8, 0, 0, 0, DateTimeKind::Local, -300), "2026-01-09T08:00:00.0000000-05:00"},
        {At(1, 1, 1, 0, 0, 0, 0, DateTimeKind::Unspecified), "0001-01-01T00:00:00.0000000"},
        {At(9999, 12, 31, 23, 59, 59, 9999999), "9999-12-31T23:59:59.9999999Z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::FormatRoundTrip(c.time), c.text);
        auto parsed = engine::ParseRoundTrip(c.text);
        ASSERT_TRUE(parsed) << c.text;
        // Ticks, kind and offset are compared one by one, because equality of two times would not
        // notice a lost kind.
        EXPECT_EQ(parsed->ticks(), c.time.ticks()) << c.text;
        EXPECT_EQ(parsed->kind(), c.time.kind()) << c.text;
        EXPECT_EQ(parsed->utc_offset_minutes(), c.time.utc_offset_minutes()) << c.text;
    }
    // Among these are a missing fraction, one with six digits, a space in place of T, a day that
    // does not exist, hour 24, a one-digit offset hour and trailing text.
    for (const char* bad : {"", "2026-12-17T00:00:00Z", "2026-12-17T00:00:00.000000Z", "2026-12-17 00:00:00.0000000Z",
                            "2026-02-30T00:00:00.0000000Z", "2026-12-17T24:00:00.0000000Z",
                            "2026-12-17T00:00:00.0000000+1:00", "2026-12-17T00:00:00.0000000Zx",
                            "12/17/2026 12:00:00 AM"}) {
        EXPECT_FALSE(engine::ParseRoundTrip(bad)) << bad;
    }
}

TEST(DateTime, ArithmeticAndConversions) {
    const DateTime local = At(2026, 12, 31, 23, 30, 0, 0, DateTimeKind::Local, 120);
    // 23:30 at 120 minutes east of UTC is 21:30 in UTC.
    const DateTime utc = local.ToUniversalTime();
    EXPECT_EQ(utc.kind(), DateTimeKind::Utc);
    EXPECT_EQ(engine::FormatRoundTrip(utc), "2026-12-31T21:30:00.0000000Z");
    // Adding an hour crosses into the new year and leaves the offset as it was.
    EXPECT_EQ(engine::FormatRoundTrip(local.AddHours(1)), "2027-01-01T00:30:00.0000000+02:00");
    // The day after 28 February 2024 is the leap day. Date() then drops the 12 hours but keeps the
    // kind, hence the Z.
    EXPECT_EQ(engine::FormatRoundTrip(At(2024, 2, 28, 12, 0, 0).AddDays(1).Date()), "2024-02-29T00:00:00.0000000Z");
    EXPECT_EQ(DateTime::FromUnixSeconds(0).year(), 1970);
    // 56 years with 14 leap days make 20454 days, times 86400 seconds.
    EXPECT_DOUBLE_EQ(At(2026, 1, 1, 0, 0, 0).ToUnixSeconds(), 1767225600.0);
    EXPECT_DOUBLE_EQ((At(2026, 1, 2, 0, 0, 0) - At(2026, 1, 1, 12, 0, 0)).TotalDays(), 0.5);
    EXPECT_LT(At(2026, 1, 1, 0, 0, 0), At(2026, 1, 1, 0, 0, 1));
}

// Day numbers (days since 0001-01-01) around leap years and the Unix epoch,
// and the dates that do not exist.
TEST(DateTime, CalendarDays) {
    struct Case {
        int year, month, day;
        int64_t day_number;  // -1: no such date
    };
    // Neighbouring rows pin the leap rule: in 1900 the numbers run from 693653 on 28 February
    // straight to 693654 on 1 March, while 29 February 2000 has a number of its own. Day 257 would
    // pass as day 1 if it were cut to 8 bits. Years run from 1 to 9999.
    const Case cases[] = {
        {1, 1, 1, 0},
        {1969, 12, 31, 719161},
        {1970, 1, 1, 719162},
        {1900, 2, 28, 693653},
        {1900, 2, 29, -1},  // a century is no leap year
        {1900, 3, 1, 693654},
        {2000, 2, 29, 730178},  // unless it divides by 400
        {2000, 3, 1, 730179},
        {2023, 2, 29, -1},
        {2024, 2, 29, 738944},
        {2100, 2, 28, 766702},
        {2100, 2, 29, -1},
        {2100, 3, 1, 766703},
        {2400, 2, 29, 876275},
        {9999, 12, 31, 3652058},
        {2026, 4, 31, -1},
        {2026, 13, 1, -1},
        {2026, 1, 0, -1},
        {2026, 1, 32, -1},
        {2026, 1, 257, -1},
        {0, 12, 31, -1},
        {10000, 1, 1, -1},
    };
    for (const auto& c : cases) {
        const auto time = DateTime::FromParts(c.year, c.month, c.day);
        // A fatal assertion, so that the dereferences below happen only for dates that were
        // expected to exist and do.
        ASSERT_EQ(time.has_value(), c.day_number >= 0) << c.year << "-" << c.month << "-" << c.day;
        if (!time) continue;
        EXPECT_EQ(time->ticks(), c.day_number * engine::kTicksPerDay) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(time->year(), c.year);
        EXPECT_EQ(time->month(), c.month);
        EXPECT_EQ(time->day(), c.day);
    }
    EXPECT_EQ(DateTime::FromUnixSeconds(0).ticks(), 719162 * engine::kTicksPerDay);
    // One second before the epoch must fall on the previous day; rounding the day towards zero
    // would give 1970.
    EXPECT_EQ(engine::FormatRoundTrip(DateTime::FromUnixSeconds(-1)), "1969-12-31T23:59:59.0000000Z");
}

TEST(DateTime, TimeSpanText) {
    struct Case {
        double seconds;
        const char* text;
    };
    // 90061.5 s is 1 day, 1 hour, 1 minute and 1.5 s, so the days come first with a dot. The
    // fraction shows up just when it is not zero, and a negative span gets one leading minus.
    const Case cases[] = {{0, "00:00:00"}, {7, "00:00:07"}, {6.96, "00:00:06.9600000"}, {3723, "01:02:03"},
                          {90061.5, "1.01:01:01.5000000"}, {-65, "-00:01:05"}};
    for (const auto& c : cases) EXPECT_EQ(engine::TimeSpan::FromSeconds(c.seconds).ToString(), c.text) << c.seconds;
    engine::TimeSpan span = engine::TimeSpan::FromSeconds(-3723);
    // -3723 s is minus 1 h 2 min 3 s, and each part carries the sign, so the parts still add up to
    // the whole.
    EXPECT_EQ(span.Hours(), -1);
    EXPECT_EQ(span.Minutes(), -2);
    EXPECT_EQ(span.Seconds(), -3);
}

}  // namespace
