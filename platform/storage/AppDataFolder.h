// The app's data folder (settings store, caches, logs) and whole-file text reads and atomic writes
// inside it.
#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AppDataFolder {
public:
    static constexpr const char* FOLDER_NAME = "inkward";

    AppDataFolder() = delete;

    // An empty root goes back to the default: $XDG_DATA_HOME/inkward, else ~/.local/share/inkward.
    static void SetRoot(const std::filesystem::path& root);
    // Created on first use.
    static std::filesystem::path Root();

    // The file a path names: an absolute path as it is, a relative one inside the root. A relative
    // path that leads out of the root (through "..") or names the root itself is refused with an
    // error, because names of files can come from outside input. Absolute paths are for the
    // program's own use only.
    static std::optional<std::filesystem::path> Resolve(const std::filesystem::path& path);

    // Writes a temporary file beside the target, syncs it and renames it over the target, so the
    // file holds either the old or the new text whatever happens. False, with an error logged, on
    // failure.
    static bool WriteAllText(const std::filesystem::path& path, std::string_view text);
    // A missing file is not an error and is not logged; other failures are. `out` changes only on
    // success.
    static bool ReadAllText(const std::filesystem::path& path, std::string& out);
    static std::optional<std::string> ReadAllText(const std::filesystem::path& path);
    static bool Exists(const std::filesystem::path& path);
    // True when the file is gone afterwards, also when there was none.
    static bool Delete(const std::filesystem::path& path);

private:
    static std::filesystem::path DefaultRoot();

    static std::mutex s_mutex;
    static std::filesystem::path s_root;
    static bool s_rootCreated;
};

}  // namespace engine
