// A temporary folder for a test, removed with the test; files are written into it by relative path.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "inkward-test-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        _path = made ? made : pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return _path; }
    std::string File(const std::string& relative) const { return _path + "/" + relative; }
    void Write(const std::string& relative, const std::string& content) const {
        std::filesystem::path p = File(relative);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }

private:
    std::string _path;
};

}  // namespace testsupport
