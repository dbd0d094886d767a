// A fresh folder under the system temporary folder for one test, removed with its contents after.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine::storage_test {

// Makes a uniquely named folder on construction and deletes the whole tree on destruction, so
// files opened inside should be closed first. Tests build paths with File and use the two free
// functions to plant and compare raw bytes.
class StorageTempFolder {
public:
    StorageTempFolder() {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, which
        // afterwards holds the real path.
        std::string pattern = (std::filesystem::temp_directory_path() / "inkward-storage-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        _path = pattern;
    }
    ~StorageTempFolder() {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    // A copy would delete the folder while the original still used it.
    StorageTempFolder(const StorageTempFolder&) = delete;
    StorageTempFolder& operator=(const StorageTempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::string File(std::string_view name) const { return (_path / name).string(); }

    // Names of the entries directly inside the folder.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(_path))
            names.push_back(entry.path().filename());
        return names;
    }

private:
    std::filesystem::path _path;
};

// A file that cannot be opened reads as an empty string.
inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace engine::storage_test
