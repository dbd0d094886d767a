// Calendar instants as the services keep them: 100-nanosecond ticks since 0001-01-01 00:00:00 and
// a kind that says whether the ticks read as UTC, as the device's local time, or as neither. The
// binary form, the Unix-seconds form and the general date text are stored by other builds too, so
// their encodings are fixed.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

struct TimeSpan {
    std::int64_t ticks = 0;

    double TotalDays() const;
    double TotalHours() const;
    double TotalMinutes() const;
    double TotalSeconds() const;
    auto operator<=>(const TimeSpan&) const = default;
};

class DateTime {
public:
    static constexpr std::int64_t TICKS_PER_MILLISECOND = 10'000;
    static constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr std::int64_t TICKS_PER_MINUTE = 60 * TICKS_PER_SECOND;
    static constexpr std::int64_t TICKS_PER_HOUR = 60 * TICKS_PER_MINUTE;
    static constexpr std::int64_t TICKS_PER_DAY = 24 * TICKS_PER_HOUR;
    // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t MAX_TICKS = 3'155'378'975'999'999'999;
    // 1970-01-01 00:00:00
    static constexpr std::int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;

    // The smallest date, 0001-01-01 00:00:00, of no kind.
    constexpr DateTime() = default;
    // Ticks outside 0 … MAX_TICKS are clamped into that range.
    constexpr DateTime(std::int64_t ticks, DateTimeKind kind)
        : _ticks(ticks < 0           ? 0
                 : ticks > MAX_TICKS ? MAX_TICKS
                                     : ticks),
          _kind(kind) {}
    // Nothing when the parts name no existing date and time.
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, DateTimeKind kind = DateTimeKind::Unspecified);

    static constexpr DateTime MinValue() { return DateTime(); }
    // The service clock's current instant in the device's local time, or in UTC.
    static DateTime Now();
    static DateTime UtcNow();
    static DateTime FromUnixMilliseconds(std::int64_t milliseconds, DateTimeKind kind = DateTimeKind::Utc);

    std::int64_t Ticks() const { return _ticks; }
    DateTimeKind Kind() const { return _kind; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    // Midnight of the same calendar date, same kind.
    DateTime Date() const;

    // A local time goes through the device's UTC offset for that moment; a time of no kind counts
    // as local when converted to UTC and as UTC when converted to local.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    // Whole seconds since 1970-01-01 UTC of the instant (rounded down).
    std::int64_t ToUnixSeconds() const;

    // The 64-bit binary form: bits 0-61 ticks, bits 62-63 the kind. A local time is stored as the
    // ticks of the same instant in UTC, wrapped by 2^62 when that would be negative, so it stays the
    // same instant when the device changes time zone.
    std::int64_t ToBinary() const;
    // Nothing for a value whose ticks lie outside the range of dates.
    static std::optional<DateTime> FromBinary(std::int64_t data);

    DateTime AddTicks(std::int64_t ticks) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddMinutes(double minutes) const { return AddSeconds(minutes * 60); }
    DateTime AddHours(double hours) const { return AddSeconds(hours * 3600); }
    DateTime AddDays(double days) const { return AddSeconds(days * 86400); }

    // "MM/dd/yyyy HH:mm:ss": the culture-neutral general form, 24-hour clock.
    std::string ToGeneralText() const;
    // A lenient read of a date and time written by people or other builds: month/day/year or
    // year-month-day, then optionally hours:minutes[:seconds[.fraction]] on the 24-hour clock or with
    // AM/PM, separated by a space or "T". The result has no kind. Nothing when the text does not
    // name a valid date and time.
    static std::optional<DateTime> ParseGeneralText(std::string_view text);

    // Instants compare by their ticks, whatever their kinds (as the stored forms do).
    friend TimeSpan operator-(const DateTime& a, const DateTime& b) { return {a._ticks - b._ticks}; }
    friend bool operator==(const DateTime& a, const DateTime& b) { return a._ticks == b._ticks; }
    friend auto operator<=>(const DateTime& a, const DateTime& b) { return a._ticks <=> b._ticks; }

private:
    std::int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

// Parses a whole text as a signed 64-bit decimal integer: an optional "-" and digits, nothing
// else. Nothing for any other text, including one out of range.
std::optional<std::int64_t> ParseInt64(std::string_view text);

}  // namespace engine
