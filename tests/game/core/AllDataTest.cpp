// Progress record text: exact round trips of every value, and how members of the wrong kind or
// texts that are no record are read.
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "game/core/AllData.h"
#include "platform/engine/Log.h"

namespace {

// Pins the text form of AllData: what ToJson writes, FromJson must read back equal, down to the
// bits of the time mark. Handwritten texts then show the two kinds of failure: a bad member costs
// a warning and its own value, while a text that is no record gives nothing and fills the error.
// The last test covers the arithmetic on levels and coins.
TEST(AllDataTest, EveryValueRoundTripsExactly) {
    AllData data;
    data.coin = INT_MIN;
    data.level = INT_MAX;
    data.keyLamp = -7;
    data.vib = 0;
    data.sfx = 2;
    data.music = 1;
    data.timeStart = 1234.5678f;
    data.canShowRate = false;
    data.wasUseFirstBranch = true;
    data.wasFirstGame = false;
    data.wasPassMaxLevel = true;
    data.MAXLEVEL = 250;
    EXPECT_EQ(AllData::FromJson(data.ToJson()), data) << data.ToJson();
}

TEST(AllDataTest, TimeMarksRoundTripBitForBit) {
    // Edge values first: both zeros, the ends of the range and subnormals such as 1e-40. 16777217
    // is 2^24 + 1, which a float cannot hold, so that literal is already 16777216.
    std::vector<float> values = {0.0f,
                                 -0.0f,
                                 0.1f,
                                 1.0f / 3,
                                 16777217.0f,
                                 std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::lowest(),
                                 std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::denorm_min(),
                                 1e-40f};
    std::mt19937 random(20240601);
    while (values.size() < 20000) {
        // Random bits, unlike evenly spread values, reach all exponents; infinities and NaNs are
        // skipped because JSON has no number for them.
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (std::isfinite(value)) values.push_back(value);
    }
    AllData data = AllData::FirstRun();
    for (float value : values) {
        data.timeStart = value;
        const std::optional<AllData> read = AllData::FromJson(data.ToJson());
        ASSERT_TRUE(read) << data.ToJson();
        // Compares bits because == takes -0.0 for 0.0 and would miss a lost sign.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(read->timeStart), std::bit_cast<std::uint32_t>(value))
            << data.ToJson();
    }
}

TEST(AllDataTest, ATimeMarkWithoutJsonNumberIsStoredAsZero) {
    for (float value : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                        std::numeric_limits<float>::quiet_NaN()}) {
        AllData data = AllData::FirstRun();
        data.timeStart = value;
        // Made before ToJson, so the warning is caught whether writing or reading gives it.
        engine::LogCapture log;
        const std::optional<AllData> read = AllData::FromJson(data.ToJson());
        ASSERT_TRUE(read) << "the record stays readable: " << data.ToJson();
        EXPECT_EQ(read->timeStart, 0.0f);
        EXPECT_EQ(read->level, 1);
        EXPECT_TRUE(log.Contains("time mark", engine::LogLevel::Warning));
    }
}

// A record text with one bad member, and the quoted name its warning must contain.
struct WrongMember {
    const char* text;
    const char* member;
};

class WrongMemberTest : public ::testing::TestWithParam<WrongMember> {};

TEST_P(WrongMemberTest, ReadsAsMissingWithAWarning) {
    engine::LogCapture log;
    const std::optional<AllData> read = AllData::FromJson(GetParam().text);
    ASSERT_TRUE(read);
    // A default record stands for all members missing; keyLamp 2 shows that a bad member does not
    // cost the good one.
    AllData expected;
    expected.keyLamp = 2;
    EXPECT_EQ(*read, expected) << "only the good member is read";
    EXPECT_TRUE(log.Contains(GetParam().member, engine::LogLevel::Warning));
}

// The numbers sit where a plain conversion would go wrong: 1.5 would become 1, and -2147483649 is
// one below INT_MIN. 4294967296 is 2^32, which cut to an int is 0, the same as a missing coin, so
// there only the warning tells a refusal from a cut.
INSTANTIATE_TEST_SUITE_P(Cases, WrongMemberTest,
                         ::testing::Values(WrongMember{R"({"keyLamp":2,"level":"3"})", "\"level\""},
                                           WrongMember{R"({"keyLamp":2,"level":1.5})", "\"level\""},
                                           WrongMember{R"({"keyLamp":2,"coin":4294967296})", "\"coin\""},
                                           WrongMember{R"({"keyLamp":2,"coin":-2147483649})", "\"coin\""},
                                           WrongMember{R"({"keyLamp":2,"music":true})", "\"music\""},
                                           WrongMember{R"({"keyLamp":2,"canShowRate":1})", "\"canShowRate\""},
                                           WrongMember{R"({"keyLamp":2,"timeStart":"0"})", "\"timeStart\""},
                                           WrongMember{R"({"keyLamp":2,"timeStart":1e300})", "\"timeStart\""},
                                           WrongMember{R"({"keyLamp":2,"MAXLEVEL":null})", "\"MAXLEVEL\""}));

TEST(AllDataTest, TextsThatAreNoRecordGiveNothing) {
    // "\"{}\"" is a JSON string, not an object, and the last text has a stray character after a
    // whole object.
    for (const char* text : {"", "{", "[]", "null", "0", "\"{}\"", "{\"level\":1}x"}) {
        std::string error;
        EXPECT_FALSE(AllData::FromJson(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    EXPECT_EQ(AllData::FromJson("{}"), AllData()) << "an empty object is a record of zeros";
}

// Plain signed overflow is undefined in C++, so the wrap must be made on purpose: INT_MAX + 1
// gives INT_MIN, and one step back gives INT_MAX again.
TEST(AllDataTest, StepsAndAdditionsWrapInsteadOfOverflowing) {
    AllData data;
    data.level = INT_MAX;
    data.NextLevel();
    EXPECT_EQ(data.level, INT_MIN);
    data.BackLevel();
    EXPECT_EQ(data.level, INT_MAX);
    data.coin = INT_MAX;
    // SetCoin adds its argument to the coins held; it does not replace them.
    data.SetCoin(1);
    EXPECT_EQ(data.coin, INT_MIN);
}

}  // namespace
