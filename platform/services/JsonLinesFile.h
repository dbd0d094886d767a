// Appends records as JSON lines to a file of the app data folder. Each line goes out in one write
// on a file opened for appending, so a crash cuts off at most the line being written and never
// touches the lines before it.
#pragma once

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

    // Safe to call from any thread; false, with an error logged, when the line could not be written.
    bool Append(const nlohmann::ordered_json& record);
    std::filesystem::path Path() const;

private:
    std::string _fileName;
    std::mutex _mutex;
};

}  // namespace engine
