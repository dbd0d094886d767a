// JSON lines appended whole: one write per line, and a line cut off by an earlier crash is closed
// before the next one starts so that it spoils no other line.
#include "platform/services/JsonLinesFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/storage/FileWrite.h"
#include "platform/storage/AppDataFolder.h"

namespace engine {

namespace {

bool EndsInsideLine(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_size == 0) return false;
    char last = '\n';
    return ::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n';
}

}  // namespace

std::filesystem::path JsonLinesFile::Path() const {
    return AppDataFolder::Root() / _fileName;
}

bool JsonLinesFile::Append(const nlohmann::ordered_json& record) {
    // Texts from outside (ad networks, callers) may hold broken UTF-8; replacing it keeps the line
    // valid JSON instead of throwing.
    std::string line = record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    line += '\n';

    std::lock_guard lock(_mutex);
    const std::filesystem::path path = Path();
    // Read access only serves the look at the last byte.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Errorf("Cannot append to {}: {}", path.string(), ErrnoText(errno));
        return false;
    }
    if (EndsInsideLine(fd)) line.insert(line.begin(), '\n');
    int error = WriteFully(fd, line) ? 0 : errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        Log::Errorf("Cannot append to {}: {}", path.string(), ErrnoText(error));
        return false;
    }
    return true;
}

}  // namespace engine
