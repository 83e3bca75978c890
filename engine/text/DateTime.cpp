/*
 * Converts between calendar dates, text and a count of ticks, ten million to the second, which a
 * DateTime stores with its kind and offset. Formatting splits the ticks into fields; parsing moves
 * one position through the text, collects the fields and hands them to FromParts, which refuses
 * dates and times that do not exist. The general format follows a culture's pattern in both
 * directions, while the round-trip format is fixed. The current culture is kept per thread.
 */
#include "engine/text/DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {

using std::chrono::sys_days;
using std::chrono::year_month_day;

// Ticks count from the first day of the proleptic Gregorian calendar's year 1.
constexpr sys_days kFirstDay{std::chrono::year(1) / 1 / 1};
// A default sys_days is 1970-01-01, which makes this 719,162 days.
constexpr int64_t kDaysFrom0001To1970 = (sys_days{} - kFirstDay).count();
// This is 3,652,059 days of 864,000,000,000 ticks, less one tick.
constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

struct CivilDate {
    int year, month, day;
};

// nullopt for a date that does not exist (2023-02-29, 2026-04-31, ...) or
// lies outside the years 1 to 9999.
std::optional<year_month_day> CivilOf(int y, int m, int d) {
    // The ranges are tested on the plain ints, because chrono's month and day hold an unspecified
    // value when built from a number above 255.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    const year_month_day date{std::chrono::year(y), std::chrono::month(static_cast<unsigned>(m)),
                              std::chrono::day(static_cast<unsigned>(d))};
    return date.ok() ? std::optional(date) : std::nullopt;
}

CivilDate DateOf(int64_t ticks) {
    // The division drops the time of day. The ticks come from a DateTime, which keeps them at 0 or
    // more, so truncating never lands on the following day.
    const year_month_day date{kFirstDay + std::chrono::days(ticks / kTicksPerDay)};
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day()))};
}

// Writes leading zeros up to `width` but never shortens a number: at width 2, 5 becomes "05" and
// 123 stays "123". The buffer holds any int64_t, whose text takes at most 20 characters, sign
// included.
std::string Padded(int64_t value, int width) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%0*lld", width, static_cast<long long>(value));
    return buffer;
}

// Reads exactly `min`..`max` ASCII digits at `at`.
std::optional<int64_t> ReadDigits(std::string_view text, size_t& at, int min, int max) {
    int64_t value = 0;
    int count = 0;
    // Stops at `max` even if digits follow: with a maximum of 2, "123" yields 12 and leaves the 3
    // for whatever is read next.
    while (count < max && at < text.size() && text[at] >= '0' && text[at] <= '9') {
        value = value * 10 + (text[at] - '0');
        ++at;
        ++count;
    }
    if (count < min) return std::nullopt;
    return value;
}

// Moves `at` only on a match, so after a failed try the caller can test another character at the
// same place, as ParseRoundTrip does for its suffix.
bool ReadLiteral(std::string_view text, size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view word) {
    if (text.size() < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        char a = text[i], b = word[i];
        // Only a to z are folded, by hand, so the result does not depend on the C locale; other
        // bytes must match exactly.
        if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 32);
        if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 32);
        if (a != b) return false;
    }
    return true;
}

// The length of the run of `pattern[at]`.
size_t RunLength(std::string_view pattern, size_t at) {
    // `at` must lie inside the pattern, as its own character is counted first. "dd/MM" gives 2 at
    // index 0 and 1 at index 2.
    size_t n = 1;
    while (at + n < pattern.size() && pattern[at + n] == pattern[at]) ++n;
    return n;
}

// Every thread starts with its own en-US copy, whatever another thread has set.
thread_local Culture current_culture = *Culture::Get("en-US");

}  // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) {
    // Rounds to the nearest tick, where a cast alone would cut off the rest. The tick count must
    // fit in an int64_t, as llround's result is unspecified otherwise.
    return {static_cast<int64_t>(std::llround(seconds * kTicksPerSecond))};
}

std::string TimeSpan::ToString() const {
    // The magnitude below is found by unsigned subtraction, because negating the smallest int64_t
    // would overflow.
    std::string out = ticks < 0 ? "-" : "";
    // The magnitude of every component: the sign is written once, in front.
    const uint64_t t = ticks < 0 ? 0 - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
    // Days and the fraction appear only when they are not zero: 93,784.5 seconds become
    // "1.02:03:04.5000000", and 5 seconds "00:00:05".
    const uint64_t days = t / kTicksPerDay;
    if (days > 0) out += std::to_string(days) + ".";
    out += Padded(static_cast<int64_t>(t / kTicksPerHour % 24), 2) + ":" +
           Padded(static_cast<int64_t>(t / kTicksPerMinute % 60), 2) + ":" +
           Padded(static_cast<int64_t>(t / kTicksPerSecond % 60), 2);
    if (t % kTicksPerSecond != 0) out += "." + Padded(static_cast<int64_t>(t % kTicksPerSecond), 7);
    return out;
}

// Ticks outside the years 1 to 9999 are clamped, not refused, so DateOf always has a date to
// split. Kinds other than Local store an offset of 0, which lets ToUniversalTime subtract it
// without asking for the kind.
DateTime::DateTime(int64_t ticks, DateTimeKind kind, int utc_offset_minutes)
    : ticks_(ticks < 0 ? 0 : (ticks > kMaxTicks ? kMaxTicks : ticks)),
      kind_(kind),
      offset_minutes_(kind == DateTimeKind::Local ? utc_offset_minutes : 0) {}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int64_t fraction_ticks, DateTimeKind kind, int utc_offset_minutes) {
    const auto date = CivilOf(year, month, day);
    if (!date) return std::nullopt;
    // Second 60 is refused too, so a leap second has no representation.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || fraction_ticks < 0 ||
        fraction_ticks >= kTicksPerSecond) {
        return std::nullopt;
    }
    // With the date and time checked, the sum lies between 0 and kMaxTicks, and the constructor's
    // clamp leaves it as it is.
    const int64_t days = (sys_days(*date) - kFirstDay).count();
    const int64_t ticks =
        days * kTicksPerDay + hour * kTicksPerHour + minute * kTicksPerMinute + second * kTicksPerSecond + fraction_ticks;
    return DateTime(ticks, kind, utc_offset_minutes);
}

DateTime DateTime::FromUnixSeconds(double seconds, DateTimeKind kind) {
    // Times before 1970 are negative and count back from the epoch: -86,400 seconds gives
    // 1969-12-31 at midnight.
    return DateTime(kDaysFrom0001To1970 * kTicksPerDay + TimeSpan::FromSeconds(seconds).ticks, kind);
}

// Each of these converts the ticks anew; code that needs several parts calls DateOf once, as the
// formatters do.
int DateTime::year() const { return DateOf(ticks_).year; }
int DateTime::month() const { return DateOf(ticks_).month; }
int DateTime::day() const { return DateOf(ticks_).day; }

DateTime DateTime::Date() const { return DateTime(ticks_ - ticks_ % kTicksPerDay, kind_, offset_minutes_); }

// A sum past either end is clamped by the constructor: one day added to 9999-12-31 gives the last
// tick of that day. The sum itself must fit in an int64_t.
DateTime DateTime::Add(TimeSpan span) const { return DateTime(ticks_ + span.ticks, kind_, offset_minutes_); }

DateTime DateTime::ToUniversalTime() const {
    // Local time is ahead of UTC by its offset, so 12:00 at +120 minutes becomes 10:00. An
    // Unspecified time keeps its ticks and is thereby taken as UTC.
    return DateTime(ticks_ - static_cast<int64_t>(offset_minutes_) * kTicksPerMinute, DateTimeKind::Utc);
}

double DateTime::ToUnixSeconds() const {
    // The epoch is subtracted while both are integers, so no precision is lost before the
    // conversion to double.
    return static_cast<double>(ToUniversalTime().ticks_ - kDaysFrom0001To1970 * kTicksPerDay) / kTicksPerSecond;
}

std::optional<Culture> Culture::Get(std::string_view name) {
    // A pattern may use the letters d, M, y, H, h, m, s and t; other characters stand for
    // themselves. One that uses h also needs t, or ParseGeneral refuses every text.
    if (name == "en-US") return Culture{"en-US", "M/d/yyyy h:mm:ss tt"};
    if (name == "en-GB") return Culture{"en-GB", "dd/MM/yyyy HH:mm:ss", "am", "pm"};
    if (name == "de-DE") return Culture{"de-DE", "dd.MM.yyyy HH:mm:ss", "", ""};
    if (name.empty()) return Culture{"", "MM/dd/yyyy HH:mm:ss"};
    return std::nullopt;
}

const Culture& Culture::Invariant() {
    static const Culture invariant = *Get("");
    return invariant;
}

// The reference is to this thread's own copy, so a later SetCurrentCulture on the thread changes
// what it shows.
const Culture& CurrentCulture() { return current_culture; }

void SetCurrentCulture(const Culture& culture) { current_culture = culture; }

std::string FormatGeneral(const DateTime& time, const Culture& culture) {
    const std::string_view pattern = culture.general_pattern;
    const CivilDate date = DateOf(time.ticks());
    std::string out;
    // Takes one run of equal characters at a time, its length being the minimum width. With
    // "dd/MM/yyyy HH:mm:ss", 9 July 2024 at 15:04:05 becomes "09/07/2024 15:04:05".
    for (size_t i = 0; i < pattern.size();) {
        const size_t run = RunLength(pattern, i);
        const int width = static_cast<int>(run);
        switch (pattern[i]) {
            case 'd': out += Padded(date.day, width); break;
            case 'M': out += Padded(date.month, width); break;
            case 'y': out += Padded(date.year, width); break;
            case 'H': out += Padded(time.hour(), width); break;
            // Midnight and noon both leave 0 and are written as 12; hour 13 becomes 1.
            case 'h': out += Padded(time.hour() % 12 == 0 ? 12 : time.hour() % 12, width); break;
            case 'm': out += Padded(time.minute(), width); break;
            case 's': out += Padded(time.second(), width); break;
            // The designator is written whole, once per run, so t and tt give the same text.
            case 't': out += time.hour() < 12 ? culture.am : culture.pm; break;
            default: out.append(run, pattern[i]); break;
        }
        i += run;
    }
    return out;
}

std::optional<DateTime> ParseGeneral(std::string_view text, const Culture& culture) {
    const std::string_view pattern = culture.general_pattern;
    int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // -1 tells that the pattern had no h, since 0 is a value the text can contain.
    int64_t hour12 = -1;
    std::optional<bool> pm;
    size_t at = 0;
    for (size_t i = 0; i < pattern.size();) {
        const size_t run = RunLength(pattern, i);
        const char token = pattern[i];
        i += run;
        // A single letter reads one or two digits, as unpadded output may have either: M takes "7"
        // and "12". A longer run needs exactly its own length, so MM refuses "7".
        const int min = run == 1 ? 1 : static_cast<int>(run);
        const int max = run == 1 ? 2 : static_cast<int>(run);
        std::optional<int64_t> value;
        switch (token) {
            case 'd': case 'M': case 'y': case 'H': case 'h': case 'm': case 's':
                value = ReadDigits(text, at, min, max);
                if (!value) return std::nullopt;
                break;
            case 't':
                // An empty designator is passed over, because every text starts with it and it
                // would match without reading anything.
                if (!culture.am.empty() && StartsWithIgnoringAsciiCase(text.substr(at), culture.am)) {
                    pm = false;
                    at += culture.am.size();
                } else if (!culture.pm.empty() && StartsWithIgnoringAsciiCase(text.substr(at), culture.pm)) {
                    pm = true;
                    at += culture.pm.size();
                } else {
                    return std::nullopt;
                }
                // Goes on to the next run, `i` being advanced already; the switch below would read
                // a `value` that was never set.
                continue;
            default:
                for (size_t k = 0; k < run; ++k) {
                    if (!ReadLiteral(text, at, token)) return std::nullopt;
                }
                continue;
        }
        switch (token) {
            case 'd': day = *value; break;
            case 'M': month = *value; break;
            case 'y': year = *value; break;
            case 'H': hour = *value; break;
            case 'h': hour12 = *value; break;
            case 'm': minute = *value; break;
            case 's': second = *value; break;
        }
    }
    // Leftover text, even a trailing space, makes the whole parse fail.
    if (at != text.size()) return std::nullopt;
    if (hour12 >= 0) {
        // A 12-hour value needs its designator to be unambiguous. The remainder turns 12 into 0,
        // so 12 am is hour 0, 12 pm is 12 and 3 pm is 15.
        if (hour12 < 1 || hour12 > 12 || !pm) return std::nullopt;
        hour = hour12 % 12 + (*pm ? 12 : 0);
    }
    // The fields have only been read as digits so far; a month of 13 or a minute of 75 is refused
    // here.
    return DateTime::FromParts(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day),
                               static_cast<int>(hour), static_cast<int>(minute), static_cast<int>(second));
}

std::string FormatRoundTrip(const DateTime& time) {
    const CivilDate date = DateOf(time.ticks());
    // All seven fraction digits are written even when zero, because ParseRoundTrip demands them
    // and so gets back the exact tick.
    std::string out = Padded(date.year, 4) + "-" + Padded(date.month, 2) + "-" + Padded(date.day, 2) + "T" +
                      Padded(time.hour(), 2) + ":" + Padded(time.minute(), 2) + ":" + Padded(time.second(), 2) + "." +
                      Padded(time.fraction_ticks(), 7);
    if (time.kind() == DateTimeKind::Utc) {
        out += "Z";
    } else if (time.kind() == DateTimeKind::Local) {
        const int offset = time.utc_offset_minutes();
        // The sign is split off first, as dividing a negative offset would put a minus into both
        // parts: -210 becomes "-03:30".
        const int magnitude = offset < 0 ? -offset : offset;
        out += (offset < 0 ? "-" : "+") + Padded(magnitude / 60, 2) + ":" + Padded(magnitude % 60, 2);
    }
    return out;
}

std::optional<DateTime> ParseRoundTrip(std::string_view text) {
    size_t at = 0;
    // Every field has a fixed width, and the separator is tried only once its digits were read, so
    // the order of these steps is the format itself.
    auto year = ReadDigits(text, at, 4, 4);
    if (!year || !ReadLiteral(text, at, '-')) return std::nullopt;
    auto month = ReadDigits(text, at, 2, 2);
    if (!month || !ReadLiteral(text, at, '-')) return std::nullopt;
    auto day = ReadDigits(text, at, 2, 2);
    if (!day || !ReadLiteral(text, at, 'T')) return std::nullopt;
    auto hour = ReadDigits(text, at, 2, 2);
    if (!hour || !ReadLiteral(text, at, ':')) return std::nullopt;
    auto minute = ReadDigits(text, at, 2, 2);
    if (!minute || !ReadLiteral(text, at, ':')) return std::nullopt;
    auto second = ReadDigits(text, at, 2, 2);
    if (!second || !ReadLiteral(text, at, '.')) return std::nullopt;
    auto fraction = ReadDigits(text, at, 7, 7);
    if (!fraction) return std::nullopt;

    // Stays this way when no suffix follows, which is how FormatRoundTrip writes an Unspecified
    // time.
    DateTimeKind kind = DateTimeKind::Unspecified;
    int offset = 0;
    if (ReadLiteral(text, at, 'Z')) {
        kind = DateTimeKind::Utc;
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        const bool negative = text[at] == '-';
        ++at;
        auto hours = ReadDigits(text, at, 2, 2);
        if (!hours || !ReadLiteral(text, at, ':')) return std::nullopt;
        auto minutes = ReadDigits(text, at, 2, 2);
        if (!minutes || *hours > 14 || *minutes > 59) return std::nullopt;
        kind = DateTimeKind::Local;
        // The sign covers hours and minutes together: "-03:30" gives -210.
        offset = static_cast<int>(*hours * 60 + *minutes) * (negative ? -1 : 1);
    }
    if (at != text.size()) return std::nullopt;
    return DateTime::FromParts(static_cast<int>(*year), static_cast<int>(*month), static_cast<int>(*day),
                               static_cast<int>(*hour), static_cast<int>(*minute), static_cast<int>(*second), *fraction,
                               kind, offset);
}

}  // namespace engine
