/*
 * Finds the level numbers that have a template file and turns typed ranges into level numbers.
 * Both go through one parser, so the same bounds hold for file names and for input.
 */
#include "tools/levelcheck/LevelList.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <regex>
#include <string_view>

namespace levelcheck {

namespace {

// A level number of digits only, within 1 to HIGHEST_LEVEL.
bool ParseLevel(std::string_view text, int& level) {
    // At most six digits always fit an int.
    if (text.empty() || text.size() > 6) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
    return error == std::errc{} && end == text.data() + text.size() && level >= 1 && level <= HIGHEST_LEVEL;
}

}  // namespace

std::vector<int> ExistingLevels(const std::string& resourcesDir) {
    // Refusing leading zeros means one level number matches one file name, so the list has no
    // duplicates.
    static const std::regex name(R"(Level([1-9]\d*)\.json)");
    std::vector<int> levels;
    std::error_code ec;
    // With an error code, a missing folder gives an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(resourcesDir + "/gamelevels", ec)) {
        std::smatch m;
        const std::string file = entry.path().filename().string();
        int level = 0;
        if (std::regex_match(file, m, name) && ParseLevel(m[1].str(), level)) levels.push_back(level);
    }
    std::sort(levels.begin(), levels.end());
    return levels;
}

bool ParseLevelRange(const std::string& text, std::vector<int>& out) {
    const std::string_view all(text);
    const std::size_t dash = all.find('-');
    int from = 0, to = 0;
    // Without a dash this takes the whole text. "5-8" appends 5, 6, 7, 8; "-5", "5-" and "8-5"
    // fail and leave `out` untouched.
    if (!ParseLevel(all.substr(0, dash), from)) return false;
    if (dash == std::string_view::npos)
        to = from;
    else if (!ParseLevel(all.substr(dash + 1), to) || to < from)
        return false;
    for (int level = from; level <= to; ++level) out.push_back(level);
    return true;
}

void SortLevels(std::vector<int>& levels) {
    std::sort(levels.begin(), levels.end());
    // unique() drops only neighbouring repeats, so sorting must come first.
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
}

}  // namespace levelcheck
