#pragma once
// Dates and times as the game stores them in text: the invariant round-trip
// form ("o") and the device culture's general date-time form ("G").
//
// A DateTime counts 100-nanosecond ticks from 0001-01-01 00:00:00 and carries
// its kind: UTC, local (with the offset from UTC it was taken at) or
// unspecified (a wall-clock reading of no known zone, as "G" text parses).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int64_t kTicksPerSecond = 10'000'000;
inline constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
inline constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
inline constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

// A signed length of time. ToString gives "[-][d.]hh:mm:ss[.fffffff]".
struct TimeSpan {
    int64_t ticks = 0;

    static TimeSpan FromSeconds(double seconds);
    double TotalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
    double TotalDays() const { return static_cast<double>(ticks) / kTicksPerDay; }
    // Components of the length (they carry its sign).
    int Days() const { return static_cast<int>(ticks / kTicksPerDay); }
    int Hours() const { return static_cast<int>(ticks / kTicksPerHour % 24); }
    int Minutes() const { return static_cast<int>(ticks / kTicksPerMinute % 60); }
    int Seconds() const { return static_cast<int>(ticks / kTicksPerSecond % 60); }
    std::string ToString() const;

    friend auto operator<=>(const TimeSpan&, const TimeSpan&) = default;
};

enum class DateTimeKind { Unspecified, Utc, Local };

class DateTime {
public:
    DateTime() = default;
    DateTime(int64_t ticks, DateTimeKind kind, int utc_offset_minutes = 0);

    // nullopt for a date or time that does not exist (2023-02-29, 24:00 ...).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int64_t fraction_ticks = 0,
                                             DateTimeKind kind = DateTimeKind::Unspecified, int utc_offset_minutes = 0);
    static DateTime FromUnixSeconds(double seconds, DateTimeKind kind = DateTimeKind::Utc);

    int64_t ticks() const { return ticks_; }
    DateTimeKind kind() const { return kind_; }
    // Meaningful for local times only; 0 otherwise.
    int utc_offset_minutes() const { return offset_minutes_; }

    int year() const;
    int month() const;
    int day() const;
    int hour() const { return static_cast<int>(ticks_ / kTicksPerHour % 24); }
    int minute() const { return static_cast<int>(ticks_ / kTicksPerMinute % 60); }
    int second() const { return static_cast<int>(ticks_ / kTicksPerSecond % 60); }
    int64_t fraction_ticks() const { return ticks_ % kTicksPerSecond; }

    // Midnight of the same day, same kind.
    DateTime Date() const;
    DateTime Add(TimeSpan span) const;
    DateTime AddSeconds(double seconds) const { return Add(TimeSpan::FromSeconds(seconds)); }
    DateTime AddHours(double hours) const { return AddSeconds(hours * 3600); }
    DateTime AddDays(double days) const { return AddSeconds(days * 86400); }

    // A local time moves by its offset; a UTC or unspecified time is taken as
    // UTC as written.
    DateTime ToUniversalTime() const;
    double ToUnixSeconds() const;

    // Ticks only, whatever the kinds: compare times of one kind.
    friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks_ == b.ticks_; }
    friend auto operator<=>(const DateTime& a, const DateTime& b) { return a.ticks_ <=> b.ticks_; }
    friend TimeSpan operator-(const DateTime& a, const DateTime& b) { return {a.ticks_ - b.ticks_}; }

private:
    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
    int offset_minutes_ = 0;
};

// A culture's general date-time pattern: its short date, a space and its long
// time, with the tokens d, dd, M, MM, yyyy, h, hh, H, HH, mm, ss and tt (the
// AM/PM designator).
struct Culture {
    std::string name;
    std::string general_pattern;
    std::string am = "AM";
    std::string pm = "PM";

    // "en-US" ("M/d/yyyy h:mm:ss tt"), "en-GB" ("dd/MM/yyyy HH:mm:ss"),
    // "de-DE" ("dd.MM.yyyy HH:mm:ss") and "" (the invariant culture,
    // "MM/dd/yyyy HH:mm:ss"); nullopt for others.
    static std::optional<Culture> Get(std::string_view name);
    static const Culture& Invariant();
};

// The device culture of this thread (each World runs on its own thread);
// "en-US" until set.
const Culture& CurrentCulture();
void SetCurrentCulture(const Culture& culture);

// The "G" form in the culture (the device culture by default).
std::string FormatGeneral(const DateTime& time, const Culture& culture = CurrentCulture());
// A strict parse of exactly that form: one- or two-digit fields where the
// pattern has one letter, exactly two where it has two, a four-digit year,
// the designators in any case. The result is unspecified-kind.
std::optional<DateTime> ParseGeneral(std::string_view text, const Culture& culture = CurrentCulture());

// "yyyy-MM-ddTHH:mm:ss.fffffff" then "Z" (UTC), "+hh:mm"/"-hh:mm" (local) or
// nothing (unspecified).
std::string FormatRoundTrip(const DateTime& time);
// Exactly that form; the kind and offset are kept.
std::optional<DateTime> ParseRoundTrip(std::string_view text);

}  // namespace engine
