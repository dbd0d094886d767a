// Dates as the services store them: the binary form with its kind bits and its 2^62 wrap, the
// Unix-seconds form, the general text, and reading them back after the device changed time zone.
#include <gtest/gtest.h>

#include "ServicesTestFolder.h"
#include "platform/services/DateTime.h"

namespace engine::services_test {
namespace {

using DateTimeTest = ServicesTest;

// Builds a date that the test knows to be valid; calling value() on an impossible one throws,
// which fails the test.
DateTime At(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) {
    return DateTime::FromParts(year, month, day, hour, minute, second, kind).value();
}

TEST_F(DateTimeTest, CalendarPartsAndTheGeneralText) {
    const DateTime date = At(2025, 3, 7, 14, 5, 9, DateTimeKind::Local);
    EXPECT_EQ(date.ToGeneralText(), "03/07/2025 14:05:09");
    // A default date has tick 0, the first moment of year 1.
    EXPECT_EQ(DateTime().ToGeneralText(), "01/01/0001 00:00:00");
    // 2024 is a leap year, so one second after the end of February 29 is March 1. 2023 is not, so
    // the same day is refused below and not moved to March.
    EXPECT_EQ(At(2024, 2, 29, 23, 59, 59, DateTimeKind::Utc).AddSeconds(1).ToGeneralText(),
              "03/01/2024 00:00:00");
    EXPECT_FALSE(DateTime::FromParts(2023, 2, 29));
    EXPECT_FALSE(DateTime::FromParts(2024, 13, 1));
    EXPECT_EQ(DateTime::FromUnixMilliseconds(0).ToGeneralText(), "01/01/1970 00:00:00");
    EXPECT_EQ(At(1970, 1, 2, 0, 0, 0, DateTimeKind::Utc).ToUnixSeconds(), 86400);
}

TEST_F(DateTimeTest, LocalTimeIsStoredAsTheUtcInstantWithTheLocalBitSoItIsNegative) {
    SetUtcOffsetHours(7);
    const DateTime local = At(2025, 3, 7, 10, 0, 0, DateTimeKind::Local);
    const std::int64_t binary = local.ToBinary();
    EXPECT_LT(binary, 0) << "bit 63 marks a local time";
    // The mask keeps the lower 62 bits, which hold the ticks, and drops the two kind bits. 10:00
    // seven hours east of UTC is stored as 03:00 UTC.
    EXPECT_EQ(static_cast<std::uint64_t>(binary) & 0x3FFFFFFFFFFFFFFFull,
              static_cast<std::uint64_t>(At(2025, 3, 7, 3, 0, 0, DateTimeKind::Utc).Ticks()));
    const DateTime back = DateTime::FromBinary(binary).value();
    EXPECT_EQ(back, local);
    EXPECT_EQ(back.Kind(), DateTimeKind::Local);
}

TEST_F(DateTimeTest, ALocalTimeReadInAnotherTimeZoneIsTheSameInstantThere) {
    SetUtcOffsetHours(7);
    const std::int64_t binary = At(2025, 3, 7, 5, 30, 0, DateTimeKind::Local).ToBinary();
    // The change falls between writing and reading, as if the device had travelled. The stored
    // instant stays the same and only the clock reading moves.
    SetUtcOffsetHours(-5);
    const DateTime there = DateTime::FromBinary(binary).value();
    EXPECT_EQ(there.ToGeneralText(), "03/06/2025 17:30:00") << "22:30 UTC the day before, 5 hours behind";
    EXPECT_EQ(there.ToUniversalTime(), At(2025, 3, 6, 22, 30, 0, DateTimeKind::Utc));
}

TEST_F(DateTimeTest, TheSmallestLocalDateEastOfUtcWrapsBy2To62AndReadsBack) {
    SetUtcOffsetHours(7);
    // Local tick 0 at seven hours east lies 252,000,000,000 ticks before the first UTC date. That
    // negative count does not fit in 62 bits, so 2^62 is added when writing.
    const std::int64_t binary = DateTime(0, DateTimeKind::Local).ToBinary();
    const std::uint64_t ticks = static_cast<std::uint64_t>(binary) & 0x3FFFFFFFFFFFFFFFull;
    EXPECT_EQ(ticks, (1ull << 62) - 7ull * 3600 * 10'000'000) << "a negative UTC tick count is wrapped";
    // Reading must recognise the wrapped count and undo it, or this date would land far beyond the
    // last valid one.
    EXPECT_EQ(DateTime::FromBinary(binary).value().Ticks(), 0);
}

TEST_F(DateTimeTest, OtherKindsReadBackUnchanged) {
    SetUtcOffsetHours(3);
    const DateTime utc = At(2025, 1, 2, 3, 4, 5, DateTimeKind::Utc);
    const DateTime plain = At(2025, 1, 2, 3, 4, 5, DateTimeKind::Unspecified);
    // Bit 62 alone marks UTC, and a date of unspecified kind has neither bit set, so its binary
    // form is the bare tick count.
    EXPECT_EQ(utc.ToBinary(), utc.Ticks() | (std::int64_t{1} << 62));
    EXPECT_EQ(plain.ToBinary(), plain.Ticks());
    // Only local dates are converted, so for these two a change of zone between writing and
    // reading must have no effect.
    SetUtcOffsetHours(-8);
    EXPECT_EQ(DateTime::FromBinary(utc.ToBinary())->ToGeneralText(), "01/02/2025 03:04:05");
    EXPECT_EQ(DateTime::FromBinary(utc.ToBinary())->Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::FromBinary(plain.ToBinary())->ToGeneralText(), "01/02/2025 03:04:05");
    EXPECT_FALSE(DateTime::FromBinary(DateTime::MAX_TICKS + 1)) << "ticks beyond the last date name no date";
}

TEST_F(DateTimeTest, NowIsTheServiceClockInTheDevicesZone) {
    // The clock is set in milliseconds, hence the factor of 1000. 23:30 UTC with an offset of two
    // hours is 01:30 on the next day, so the date must change too.
    SetNow(At(2025, 6, 1, 23, 30, 0, DateTimeKind::Utc).ToUnixSeconds() * 1000);
    SetUtcOffsetHours(2);
    EXPECT_EQ(DateTime::Now().ToGeneralText(), "06/02/2025 01:30:00");
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::UtcNow().ToGeneralText(), "06/01/2025 23:30:00");
}

struct DateText {
    const char* text;
    const char* expected;  // nullptr: not a date
};

TEST_F(DateTimeTest, GeneralTextsAreReadLeniently) {
    // The accepted forms show the leeway: single digits, AM and PM in either case with 12 am as
    // midnight, outer spaces, a missing time or missing seconds, and ISO order whose fraction is
    // dropped. The refused ones include an impossible day, a year of two digits, hour 24, 13 with
    // PM, text left over at the end and a missing space before the time.
    const DateText cases[] = {
        {"03/07/2025 14:05:09", "03/07/2025 14:05:09"},
        {"3/7/2025 2:05:09 PM", "03/07/2025 14:05:09"},
        {"3/7/2025 12:00 am", "03/07/2025 00:00:00"},
        {"  03/07/2025  ", "03/07/2025 00:00:00"},
        {"2025-03-07T14:05:09.1234", "03/07/2025 14:05:09"},
        {"2025-03-07 14:05", "03/07/2025 14:05:00"},
        {"", nullptr},
        {"yesterday", nullptr},
        {"02/30/2025 10:00:00", nullptr},
        {"03/07/25 10:00:00", nullptr},
        {"03/07/2025 24:00:00", nullptr},
        {"03/07/2025 13:00 PM", nullptr},
        {"03/07/2025 10:00:00 extra", nullptr},
        {"03/07/202510:00", nullptr},
        {"-1/07/2025", nullptr},
    };
    for (const DateText& c : cases) {
        const std::optional<DateTime> date = DateTime::ParseGeneralText(c.text);
        if (c.expected) {
            // Stops the test here, because the next line would read from an empty optional.
            ASSERT_TRUE(date) << c.text;
            EXPECT_EQ(date->ToGeneralText(), c.expected) << c.text;
        } else {
            EXPECT_FALSE(date) << c.text;
        }
    }
}

TEST_F(DateTimeTest, OnlyWholeDecimalIntegersParseAs64BitNumbers) {
    EXPECT_EQ(ParseInt64("-8585000000000000000"), -8585000000000000000);
    EXPECT_EQ(ParseInt64("42"), 42);
    // The whole text must be the number: a plus sign, spaces around it, a fraction and a hex
    // prefix are refused. 9223372036854775808 is one more than the largest 64-bit integer and must
    // fail, not wrap.
    for (const char* bad : {"", "+1", " 1", "1 ", "1.0", "0x10", "9223372036854775808", "--1", "abc"})
        EXPECT_FALSE(ParseInt64(bad)) << bad;
}

}  // namespace
}  // namespace engine::services_test
