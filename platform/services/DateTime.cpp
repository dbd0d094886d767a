// Calendar arithmetic on day counts (proleptic Gregorian calendar, as the stored forms use) and the
// conversions through the service clock's time zone.
#include "platform/services/DateTime.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/services/ServiceClock.h"

namespace engine {

namespace {

// The stored form is 64 bits: ticks in the low 62, the kind in the top two. The highest bit alone
// marks a local time.
constexpr std::uint64_t LOCAL_MASK = 0x8000000000000000ull;
constexpr std::uint64_t TICKS_MASK = 0x3FFFFFFFFFFFFFFFull;
// One more than TICKS_MASK, so adding it to a small negative tick count gives a value that fits
// the 62 bits.
constexpr std::int64_t TICKS_CEILING = 0x4000000000000000ll;
constexpr int KIND_SHIFT = 62;
// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t EPOCH_DAYS = 719162;

struct Civil {
    std::int64_t year;
    int month;
    int day;
};

// Days since 1970-01-01 of a calendar date.
constexpr std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // The year is taken to begin in March, which puts the leap day last; January and February
    // belong to the year before.
    y -= m <= 2 ? 1 : 0;
    // Whole 400-year cycles, rounded down for negative years too, so yoe lies in 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<std::int64_t>(y - era * 400);
    // Days since 1 March. The fraction reproduces the month lengths: it gives 0 for March, 31 for
    // April and 61 for May.
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A cycle has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01. For
    // 1970-01-01 the era is 4, yoe 369 and doe 135080: 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// Inverse of DaysFromCivil, going through the same March-based cycle. Day 0 gives era 4, doe
// 135080, yoe 369, doy 306 and mp 10, which is 1 January of 1970.
constexpr Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last term matters only on the final day
    // of a cycle, which would otherwise count as year 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = yoe + era * 400;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {y + (m <= 2 ? 1 : 0), m, d};
}

// Ties the constant to the arithmetic at compile time.
static_assert(DaysFromCivil(1, 1, 1) == -EPOCH_DAYS);

bool IsLeapYear(std::int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table unchecked.
int DaysInMonth(std::int64_t y, int m) {
    static constexpr std::array<int, 12> DAYS = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : DAYS[static_cast<std::size_t>(m - 1)];
}

// Division in C++ rounds towards zero; this rounds down. For -1 and 10 the quotient is 0 with a
// remainder, the signs differ, and the result is -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Ticks count from 0001-01-01 and CivilFromDays from 1970, hence the subtraction: ticks 0 become
// day -719162.
Civil CivilOf(std::int64_t ticks) {
    return CivilFromDays(ticks / DateTime::TICKS_PER_DAY - EPOCH_DAYS);
}

std::int64_t OffsetTicksAtUtc(std::int64_t utcTicks) {
    // Rounded down so that an instant before 1970 with a part of a second falls into the second it
    // belongs to.
    const std::int64_t seconds = FloorDiv(utcTicks - DateTime::UNIX_EPOCH_TICKS, DateTime::TICKS_PER_SECOND);
    return ServiceClock::UtcOffsetSeconds(seconds) * DateTime::TICKS_PER_SECOND;
}

// The offset in force at a local clock time: the offset guessed from the clock reading, checked
// against the instant it gives (the two differ only next to a change of offset).
std::int64_t OffsetTicksAtLocal(std::int64_t localTicks) {
    // With a clock at 12:00 in a zone two hours ahead, the first lookup treats 12:00 as UTC and
    // finds two hours; the second asks again for 10:00 UTC, the instant meant.
    const std::int64_t guess = OffsetTicksAtUtc(localTicks);
    const std::int64_t checked = OffsetTicksAtUtc(localTicks - guess);
    return checked;
}

// Near either end of the calendar an offset can push a time out of range; it stops at the limit
// instead.
std::int64_t ClampTicks(std::int64_t ticks) {
    return ticks < 0 ? 0 : ticks > DateTime::MAX_TICKS ? DateTime::MAX_TICKS : ticks;
}

// Reads the lenient general text left to right.
class DateTextReader {
public:
    explicit DateTextReader(std::string_view text) : _text(text) {}

    // Takes "2024-3-5" or "3/5/2024", optionally followed by a time such as "1:07 PM" or
    // "13:07:09". Whatever is left over at the end refuses the whole text.
    std::optional<DateTime> Read() {
        SkipSpaces();
        int a = 0, b = 0, c = 0;
        int digitsA = 0;
        if (!Number(a, digitsA)) return std::nullopt;
        int year = 0, month = 0, day = 0;
        // Only a first number of four digits can be a year; otherwise the slash form is tried,
        // where the month comes first.
        if (digitsA == 4 && Peek() == '-') {
            ++_pos;
            int digits = 0;
            if (!Number(b, digits) || !Take('-') || !Number(c, digits)) return std::nullopt;
            year = a, month = b, day = c;
        } else if (Peek() == '/') {
            ++_pos;
            int digits = 0, yearDigits = 0;
            if (!Number(b, digits) || !Take('/') || !Number(c, yearDigits) || yearDigits != 4)
                return std::nullopt;
            month = a, day = b, year = c;
        } else {
            return std::nullopt;
        }
        int hour = 0, minute = 0, second = 0;
        // Either blanks or a T must part date and time. In "2024-03-05x" neither does, so the time
        // is skipped and the end check below refuses the text.
        const bool separated = SkipSpaces() || Take('T');
        SkipSpaces();
        if (separated && !AtEnd()) {
            int digits = 0;
            if (!Number(hour, digits) || !Take(':') || !Number(minute, digits)) return std::nullopt;
            if (Take(':')) {
                if (!Number(second, digits)) return std::nullopt;
                // The fraction is checked and then dropped; the result has whole seconds.
                if (Take('.') && !Fraction()) return std::nullopt;
            }
            SkipSpaces();
            if (!Meridiem(hour)) return std::nullopt;
        }
        SkipSpaces();
        if (!AtEnd()) return std::nullopt;
        // FromParts checks the ranges, so "2023-02-29" reads well up to here and is refused there.
        return DateTime::FromParts(year, month, day, hour, minute, second);
    }

private:
    bool AtEnd() const { return _pos >= _text.size(); }
    // At the end this gives a zero character, which matches nothing the reader looks for.
    char Peek() const { return AtEnd() ? '\0' : _text[_pos]; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++_pos;
        return true;
    }
    bool SkipSpaces() {
        const std::size_t start = _pos;
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t')) ++_pos;
        return _pos > start;
    }
    // One to four digits.
    bool Number(int& out, int& digits) {
        out = 0;
        digits = 0;
        while (!AtEnd() && Peek() >= '0' && Peek() <= '9' && digits < 4) {
            out = out * 10 + (Peek() - '0');
            ++digits;
            ++_pos;
        }
        // A fifth digit makes the number fail rather than be split in two. The limit also keeps
        // the value below 10000, so it cannot overflow.
        return digits > 0 && !(Peek() >= '0' && Peek() <= '9');
    }
    bool Fraction() {
        int digits = 0;
        while (!AtEnd() && Peek() >= '0' && Peek() <= '9') ++_pos, ++digits;
        return digits > 0 && digits <= 7;
    }
    // "AM"/"PM" in any case turns a 12-hour reading into the 24-hour one.
    bool Meridiem(int& hour) {
        if (AtEnd()) return true;
        // Setting this bit turns an ASCII capital into its small letter.
        const char first = static_cast<char>(Peek() | 0x20);
        if (first != 'a' && first != 'p') return AtEnd();
        ++_pos;
        if (static_cast<char>(Peek() | 0x20) != 'm') return false;
        ++_pos;
        if (hour < 1 || hour > 12) return false;
        // 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13.
        hour = hour % 12 + (first == 'p' ? 12 : 0);
        return true;
    }

    std::string_view _text;
    std::size_t _pos = 0;
};

}  // namespace

double TimeSpan::TotalDays() const {
    // Both sides are converted before dividing, which keeps the fraction: 36 hours give 1.5 days.
    return static_cast<double>(ticks) / static_cast<double>(DateTime::TICKS_PER_DAY);
}
double TimeSpan::TotalHours() const {
    return static_cast<double>(ticks) / static_cast<double>(DateTime::TICKS_PER_HOUR);
}
double TimeSpan::TotalMinutes() const {
    return static_cast<double>(ticks) / static_cast<double>(DateTime::TICKS_PER_MINUTE);
}
double TimeSpan::TotalSeconds() const {
    return static_cast<double>(ticks) / static_cast<double>(DateTime::TICKS_PER_SECOND);
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            DateTimeKind kind) {
    // The order matters: DaysInMonth is reached only after the month has passed its own check.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    const std::int64_t days = DaysFromCivil(year, month, day) + EPOCH_DAYS;
    return DateTime(
        days * TICKS_PER_DAY + hour * TICKS_PER_HOUR + minute * TICKS_PER_MINUTE + second * TICKS_PER_SECOND,
        kind);
}

DateTime DateTime::FromUnixMilliseconds(std::int64_t milliseconds, DateTimeKind kind) {
    // Limiting the milliseconds before the multiplication keeps the product within the calendar
    // and within 64 bits.
    constexpr std::int64_t LIMIT = (MAX_TICKS - UNIX_EPOCH_TICKS) / TICKS_PER_MILLISECOND;
    if (milliseconds > LIMIT) milliseconds = LIMIT;
    if (milliseconds < -UNIX_EPOCH_TICKS / TICKS_PER_MILLISECOND)
        milliseconds = -UNIX_EPOCH_TICKS / TICKS_PER_MILLISECOND;
    return DateTime(UNIX_EPOCH_TICKS + milliseconds * TICKS_PER_MILLISECOND, kind);
}

DateTime DateTime::UtcNow() {
    return FromUnixMilliseconds(ServiceClock::NowMilliseconds(), DateTimeKind::Utc);
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

int DateTime::Year() const {
    return static_cast<int>(CivilOf(_ticks).year);
}
int DateTime::Month() const {
    return CivilOf(_ticks).month;
}
int DateTime::Day() const {
    return CivilOf(_ticks).day;
}
int DateTime::Hour() const {
    // The remainder drops whole days, the division then drops minutes and below; Minute and Second
    // work alike one unit down.
    return static_cast<int>(_ticks % TICKS_PER_DAY / TICKS_PER_HOUR);
}
int DateTime::Minute() const {
    return static_cast<int>(_ticks % TICKS_PER_HOUR / TICKS_PER_MINUTE);
}
int DateTime::Second() const {
    return static_cast<int>(_ticks % TICKS_PER_MINUTE / TICKS_PER_SECOND);
}

DateTime DateTime::Date() const {
    return DateTime(_ticks - _ticks % TICKS_PER_DAY, _kind);
}

DateTime DateTime::ToUniversalTime() const {
    // An unspecified time is treated as local here, whereas ToLocalTime treats it as UTC.
    // ToUnixSeconds inherits the reading used here.
    if (_kind == DateTimeKind::Utc) return *this;
    return DateTime(ClampTicks(_ticks - OffsetTicksAtLocal(_ticks)), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (_kind == DateTimeKind::Local) return *this;
    return DateTime(ClampTicks(_ticks + OffsetTicksAtUtc(_ticks)), DateTimeKind::Local);
}

std::int64_t DateTime::ToUnixSeconds() const {
    return FloorDiv(ToUniversalTime()._ticks - UNIX_EPOCH_TICKS, TICKS_PER_SECOND);
}

std::int64_t DateTime::ToBinary() const {
    if (_kind == DateTimeKind::Local) {
        // A local time is stored as its UTC instant, so reading it under another zone gives that
        // zone's clock for the same moment.
        std::int64_t ticks = _ticks - OffsetTicksAtLocal(_ticks);
        // Midnight of 0001-01-01 two hours east of UTC gives minus two hours, stored as the
        // ceiling less two hours. FromBinary recognises values in the last day below the ceiling
        // and undoes this.
        if (ticks < 0) ticks += TICKS_CEILING;
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) | LOCAL_MASK);
    }
    // The enumerator's own number is stored, so renumbering DateTimeKind would change the meaning
    // of saved values.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(_ticks) |
                                     (static_cast<std::uint64_t>(_kind) << KIND_SHIFT));
}

std::optional<DateTime> DateTime::FromBinary(std::int64_t data) {
    const auto bits = static_cast<std::uint64_t>(data);
    std::int64_t ticks = static_cast<std::int64_t>(bits & TICKS_MASK);
    if ((bits & LOCAL_MASK) != 0) {
        // A local time written shortly after the smallest date in a zone east of UTC wrapped below 0.
        if (ticks > TICKS_CEILING - TICKS_PER_DAY) ticks -= TICKS_CEILING;
        // A local value out of range is clamped, while one of another kind is refused below.
        return DateTime(ClampTicks(ticks + OffsetTicksAtUtc(ticks)), DateTimeKind::Local);
    }
    if (ticks > MAX_TICKS) return std::nullopt;
    // The top bit is clear here, so the shift leaves 0 or 1.
    const auto kind = (bits >> KIND_SHIFT) == 1 ? DateTimeKind::Utc : DateTimeKind::Unspecified;
    return DateTime(ticks, kind);
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    // Compared by subtraction, because adding first could overflow. The result stops at the
    // calendar's ends.
    if (ticks > MAX_TICKS - _ticks) return DateTime(MAX_TICKS, _kind);
    if (ticks < -_ticks) return DateTime(0, _kind);
    return DateTime(_ticks + ticks, _kind);
}

DateTime DateTime::AddSeconds(double seconds) const {
    const double ticks = std::round(seconds * static_cast<double>(TICKS_PER_SECOND));
    // Only NaN differs from itself; it leaves the time unchanged.
    if (!(ticks == ticks)) return *this;
    // Checked as doubles, since converting one beyond the 64-bit range is undefined. Infinities
    // end here too.
    if (ticks >= static_cast<double>(MAX_TICKS)) return DateTime(MAX_TICKS, _kind);
    if (ticks <= -static_cast<double>(MAX_TICKS)) return DateTime(0, _kind);
    return AddTicks(static_cast<std::int64_t>(ticks));
}

// Gives text such as "03/05/2024 13:07:09", which ParseGeneralText reads back. The kind and parts
// of a second are lost.
std::string DateTime::ToGeneralText() const {
    const Civil civil = CivilOf(_ticks);
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", civil.month, civil.day, civil.year, Hour(),
                       Minute(), Second());
}

std::optional<DateTime> DateTime::ParseGeneralText(std::string_view text) {
    return DateTextReader(text).Read();
}

std::optional<std::int64_t> ParseInt64(std::string_view text) {
    if (text.empty() || text.front() == '+') return std::nullopt;
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    // The whole text must be used, so "12x" is refused, and so is a number too large for 64 bits.
    if (error != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace engine
