// Target registry and seed helpers of the fuzzing harness.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/Fuzz.h"

namespace fuzz {

// A local static is built on first call. Registrars run during static initialization, in no fixed
// order across source files, so a plain global might not exist yet.
std::vector<Target>& Targets() {
    static std::vector<Target> targets;
    return targets;
}

Registrar::Registrar(const char* name, Seeds (*seeds)(), void (*run)(std::string_view)) {
    Targets().push_back({name, seeds, run});
}

std::string SourceFile(const std::string& path) {
    // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty text,
    // not an error.
    std::ifstream in(std::filesystem::path(INKWARD_SOURCE_DIR) / path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Seeds FilesUnder(const std::string& folder, const std::string& extension) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::filesystem::path(INKWARD_SOURCE_DIR) / folder))
        if (entry.is_regular_file() && entry.path().string().ends_with(extension))
            files.push_back(entry.path());
    // Sorted, so a seed's number names the same file in every run.
    std::sort(files.begin(), files.end());
    Seeds seeds;
    // SourceFile puts the source root in front again, hence the relative path.
    for (const auto& f : files)
        seeds.push_back(SourceFile(std::filesystem::relative(f, INKWARD_SOURCE_DIR).string()));
    return seeds;
}

namespace {
std::vector<void (*)()>& CleanUps() {
    static std::vector<void (*)()> cleanUps;
    return cleanUps;
}
}  // namespace

void AtEndOfRun(void (*cleanUp)()) {
    CleanUps().push_back(cleanUp);
}

void RunEndOfRun() {
    // Last registered runs first. Each entry is removed before its call, so a clean-up may
    // register another, and a second RunEndOfRun repeats nothing.
    while (!CleanUps().empty()) {
        void (*cleanUp)() = CleanUps().back();
        CleanUps().pop_back();
        cleanUp();
    }
}

Seeds Join(std::vector<Seeds> lists) {
    Seeds all;
    for (Seeds& list : lists) all.insert(all.end(), list.begin(), list.end());
    return all;
}

const std::string& DataFolder() {
    // Removed when the run ends normally; a failed run leaves it for a look.
    struct Folder {
        std::string path;
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    // The returned Folder is constructed straight into the static; a temporary copy's destructor
    // would delete the new folder at once.
    static const Folder folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "inkward-fuzz-XXXXXX").string();
        // mkdtemp writes the real name over the X's in pattern.
        if (!::mkdtemp(pattern.data())) std::abort();
        return Folder{pattern};
    }();
    return folder.path;
}

}  // namespace fuzz
