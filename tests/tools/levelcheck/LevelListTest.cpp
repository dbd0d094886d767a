// The level words of the tools' command lines: a word that is not a level range is refused whole,
// and no number, however long, makes a tool throw or build an endless list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/levelcheck/LevelList.h"

namespace {

struct RangeCase {
    const char* word;
    std::vector<int> levels;  // empty: refused
};

TEST(LevelRanges, NameTheirLevelsOrAreRefusedWhole) {
    const std::vector<RangeCase> cases = {
        {"7", {7}},
        {"3-5", {3, 4, 5}},
        {"250-250", {250}},
        {"0", {}},
        {"5-3", {}},
        {"-3", {}},
        {"3-", {}},
        {"3--5", {}},
        {"+3", {}},
        {"3a", {}},
        {"99999999999", {}},
        {"1-99999999999", {}},
        {"1-100001", {}},
    };
    for (const RangeCase& c : cases) {
        std::vector<int> out{42};
        EXPECT_EQ(levelcheck::ParseLevelRange(c.word, out), !c.levels.empty()) << c.word;
        std::vector<int> expected{42};
        expected.insert(expected.end(), c.levels.begin(), c.levels.end());
        EXPECT_EQ(out, expected) << c.word;
    }
}

TEST(LevelRanges, SortedOnceEach) {
    std::vector<int> levels{5, 3, 5, 1, 3};
    levelcheck::SortLevels(levels);
    EXPECT_EQ(levels, (std::vector<int>{1, 3, 5}));
}

}  // namespace
