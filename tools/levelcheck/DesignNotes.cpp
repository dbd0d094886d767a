/*
 * Loads the level design list and answers questions about single levels by their 1-based number.
 * Load is the way to get a filled object; the queries then go through HasEntry, so a level outside
 * the list gets a default or no answer instead of a bad index.
 */
#include "tools/levelcheck/DesignNotes.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/core/IW_LevelData.h"

namespace levelcheck {

std::optional<DesignNotes> DesignNotes::Load(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
    if (document.is_discarded()) {
        error = file + ": not valid JSON";
        return std::nullopt;
    }
    DesignNotes notes;
    notes._file = file;
    notes._list = IW_LevelData::FromJson(document, file, error);
    if (!notes._list) return std::nullopt;
    return notes;
}

bool DesignNotes::HasEntry(int level) const {
    // The test for 1 comes before the cast, which would turn a negative level into a huge index.
    // With three entries, levels 1 to 3 pass and 0 and 4 do not.
    return _list && level >= 1 && static_cast<size_t>(level) <= _list->allLevelDatas.size();
}

int DesignNotes::ProtectSeconds(int level) const {
    return HasEntry(level) ? _list->allLevelDatas[static_cast<size_t>(level - 1)].timeProtect
                           : DEFAULT_PROTECT_SECONDS;
}

// Takes the text after the first mark to the end of the note and trims spaces and tabs: "narrow;
// stray-ok:  wide gap " gives "wide gap".
std::optional<std::string> DesignNotes::StrayException(int level) const {
    if (!HasEntry(level)) return std::nullopt;
    const std::string& note = _list->allLevelDatas[static_cast<size_t>(level - 1)].decription;
    const size_t at = note.find(STRAY_OK_MARK);
    if (at == std::string::npos) return std::nullopt;
    std::string reason = note.substr(at + std::char_traits<char>::length(STRAY_OK_MARK));
    const size_t first = reason.find_first_not_of(" \t");
    // A mark with only blanks after it is still a declaration, so it gives an empty text and not
    // nullopt.
    if (first == std::string::npos) return std::string();
    const size_t last = reason.find_last_not_of(" \t");
    return reason.substr(first, last - first + 1);
}

}  // namespace levelcheck
