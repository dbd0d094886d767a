// The inkward command line: values it takes and the bounds and combinations it refuses.
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

// Gives each option a value that must come back unchanged. The 3600 seconds sit exactly on the
// upper bound, which is therefore allowed, and the draw text "-1,2 1,2" must become two points.
TEST(CommandLineTest, TakesEveryOption) {
    std::string error;
    const auto c = CommandLine::Parse({"--headless", "--data-dir", "/tmp/d", "--level", "5", "--draw",
                                       "-1,2 1,2", "--seconds", "3600", "--services", "s.json"},
                                      error);
    // Stops here on a refusal, since the lines below dereference the result.
    ASSERT_TRUE(c) << error;
    EXPECT_TRUE(c->headless);
    EXPECT_EQ(c->dataDir, "/tmp/d");
    EXPECT_EQ(c->level, 5);
    EXPECT_EQ(c->draw.size(), 2u);
    EXPECT_EQ(c->seconds, 3600);
    EXPECT_EQ(c->services, "s.json");
}

// Pairs bad arguments with a piece of the message they must cause. Several values sit right beside
// a bound: 3601 seconds, 0 seconds, and levels 0 and 251 around the range 1 to 250.
TEST(CommandLineTest, RefusesValuesOutOfBoundsAndEmptyOnes) {
    const struct {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--seconds", "3601"}, "at most 3600"},
        {{"--seconds", "1e30"}, "at most 3600"},
        {{"--seconds", "0"}, "above 0"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--level", "0"}, "1 to 250"},
        {{"--level", "251"}, "1 to 250"},
        {{"--level", "99999999999"}, "1 to 250"},
        {{"--autoplay", "5-3"}, "--autoplay"},
        {{"--autoplay", "0-3"}, "--autoplay"},
        {{"--draw", "-5e6,0 5e6,0"}, "beyond 1000"},
        {{"--draw", "1,1"}, "at least two points"},
        {{"--data-dir", ""}, "--data-dir needs a value, got an empty one"},
        {{"--level-file", ""}, "--level-file needs a value"},
        {{"--script", ""}, "--script needs a value"},
        {{"--services"}, "--services needs a value"},
        {{"--autoplay", "1-2", "--level-file", "x.json"}, "leave out --level-file"},
        {{"--draw", "0,0 1,1", "--script", "s.json"}, "cannot be used together"},
        {{"--frobnicate"}, "unknown option"},
    };
    for (const auto& c : cases) {
        std::string error;
        // The first argument labels a failure, so a case needs at least one.
        EXPECT_FALSE(CommandLine::Parse(c.args, error)) << c.args[0];
        // Looks for a fragment, so the wording around it may change without breaking the test.
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.args[0] << ": " << error;
    }
}

}  // namespace
