// The levels that exist: the numbers N of the gamelevels/LevelN.json templates.
#pragma once

#include <string>
#include <vector>

namespace levelcheck {

std::vector<int> ExistingLevels(const std::string& resourcesDir);

// The highest level number the tools take: far above the game's, and a range up to it stays a
// short list.
constexpr int HIGHEST_LEVEL = 100000;

// Adds the levels a command-line word names, "N" or "A-B" (1 <= A <= B <= HIGHEST_LEVEL), to `out`.
// False, adding nothing, for any other word.
bool ParseLevelRange(const std::string& text, std::vector<int>& out);

// Sorted, each level once.
void SortLevels(std::vector<int>& levels);

}  // namespace levelcheck
