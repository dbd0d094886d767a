// The levels that exist: the numbers N of the gamelevels/LevelN.json templates.
#pragma once

#include <string>
#include <vector>

namespace levelcheck {

std::vector<int> ExistingLevels(const std::string& resourcesDir);

}  // namespace levelcheck
