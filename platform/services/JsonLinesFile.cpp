// JSON lines appended whole: one write per line, and a line cut off by an earlier crash (or left
// by another writer) is closed before the next one starts so that it spoils no other line.
#include "platform/services/JsonLinesFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/storage/AppDataFolder.h"
#include "platform/storage/FileWrite.h"

namespace engine {

namespace {

bool EndsInsideLine(int fd, off_t size) {
    if (size == 0) return false;
    char last = '\n';
    return ::pread(fd, &last, 1, size - 1) == 1 && last != '\n';
}

}  // namespace

JsonLinesFile::~JsonLinesFile() { Close(); }

std::filesystem::path JsonLinesFile::Path() const {
    return AppDataFolder::Root() / _fileName;
}

void JsonLinesFile::Close() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
    _openPath.clear();
}

bool JsonLinesFile::OpenFor(const std::filesystem::path& path) {
    Close();
    // Read access only serves the look at the last byte.
    _fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (_fd < 0) return false;
    struct stat info {};
    if (::fstat(_fd, &info) != 0) {
        const int error = errno;
        Close();
        errno = error;
        return false;
    }
    _openPath = path;
    _device = info.st_dev;
    _inode = info.st_ino;
    _end = info.st_size;
    return true;
}

bool JsonLinesFile::Append(const nlohmann::ordered_json& record) {
    // Texts from outside (ad networks, callers) may hold broken UTF-8; replacing it keeps the line
    // valid JSON instead of throwing.
    std::string line = record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    line += '\n';

    std::lock_guard lock(_mutex);
    const std::filesystem::path path = Path();
    struct stat info {};
    const bool same = _fd >= 0 && path == _openPath && ::stat(path.c_str(), &info) == 0 &&
                      info.st_dev == _device && info.st_ino == _inode;
    if (!same && !OpenFor(path)) {
        Log::Errorf("Cannot append to {}: {}", path.string(), ErrnoText(errno));
        return false;
    }
    // The file grew or shrank under us, or was just opened: its last byte says whether the line
    // before ours was finished.
    const off_t size = same ? info.st_size : _end;
    if ((!same || size != _end) && EndsInsideLine(_fd, size)) line.insert(line.begin(), '\n');
    if (!WriteFully(_fd, line)) {
        const int error = errno;
        // A short write may have left part of the line behind; the next append opens afresh and
        // looks at the last byte.
        Close();
        Log::Errorf("Cannot append to {}: {}", path.string(), ErrnoText(error));
        return false;
    }
    _end = size + static_cast<off_t>(line.size());
    return true;
}

}  // namespace engine
