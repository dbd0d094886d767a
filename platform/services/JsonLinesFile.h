// Appends records as JSON lines to a file of the app data folder. Each line goes out in one write
// on a file opened for appending, so a crash cuts off at most the line being written and never
// touches the lines before it.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class JsonLinesFile {
public:
    // `fileName` is relative to the data folder, which is looked up on every append so a changed
    // root takes effect at once.
    explicit JsonLinesFile(std::string fileName) : _fileName(std::move(fileName)) {}
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    // Safe to call from any thread; false, with an error logged, when the line could not be written.
    bool Append(const nlohmann::ordered_json& record);
    std::filesystem::path Path() const;

private:
    // The file stays open between appends (opening, checking and closing it for every line cost
    // about 30 us against 5 us for a look at the path and one write). The look at the path sees
    // the file removed, replaced or grown by another writer, and the next line then goes where a
    // fresh open would have put it.
    bool OpenFor(const std::filesystem::path& path);
    void Close();

    std::string _fileName;
    std::mutex _mutex;
    int _fd = -1;
    std::filesystem::path _openPath;
    dev_t _device = 0;
    ino_t _inode = 0;
    off_t _end = 0;  // where the file ends after our last write
};

}  // namespace engine
