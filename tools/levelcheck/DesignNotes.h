// What the level design list says about each level for the checker: the protection seconds and a
// declared stray-line exception. The exception is written into the entry's designer note
// ("decription", which the game never reads) as "stray-ok: <why a stray line may win here>".
#pragma once

#include <memory>
#include <optional>
#include <string>

class IW_LevelData;

namespace levelcheck {

class DesignNotes {
public:
    static constexpr const char* STRAY_OK_MARK = "stray-ok:";
    static constexpr int DEFAULT_PROTECT_SECONDS = 3;

    // Null with `error` set when the file cannot be read or is not a valid design list.
    static std::optional<DesignNotes> Load(const std::string& file, std::string& error);

    const std::shared_ptr<const IW_LevelData>& list() const { return _list; }
    const std::string& file() const { return _file; }
    bool HasEntry(int level) const;
    // The entry's seconds, or what the game uses for a missing entry.
    int ProtectSeconds(int level) const;
    // The declared reason, when the entry declares the exception; an empty reason is returned as
    // an empty string (a declaration the checker refuses).
    std::optional<std::string> StrayException(int level) const;

private:
    std::shared_ptr<const IW_LevelData> _list;
    std::string _file;
};

}  // namespace levelcheck
