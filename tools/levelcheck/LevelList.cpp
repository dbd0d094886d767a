#include "tools/levelcheck/LevelList.h"

#include <algorithm>
#include <filesystem>
#include <regex>

namespace levelcheck {

std::vector<int> ExistingLevels(const std::string& resourcesDir) {
    static const std::regex name(R"(Level([1-9]\d*)\.json)");
    std::vector<int> levels;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(resourcesDir + "/gamelevels", ec)) {
        std::smatch m;
        const std::string file = entry.path().filename().string();
        if (std::regex_match(file, m, name)) levels.push_back(std::stoi(m[1]));
    }
    std::sort(levels.begin(), levels.end());
    return levels;
}

}  // namespace levelcheck
