// App data folder: where it is, confining relative names to it, and crash-safe whole-file writes.
#include "platform/storage/AppDataFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/storage/FileWrite.h"

namespace engine {

std::mutex AppDataFolder::s_mutex;
std::filesystem::path AppDataFolder::s_root;
bool AppDataFolder::s_rootCreated = false;

namespace {

// Makes a rename in the folder itself survive a power loss. Some file systems cannot sync a folder;
// the file's own contents are synced already, so a failure here is not worth reporting.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void AppDataFolder::SetRoot(const std::filesystem::path& root) {
    std::lock_guard lock(s_mutex);
    std::error_code ec;
    // Made absolute now so that a later change of the working folder does not move the data.
    s_root = root.empty() ? root : std::filesystem::absolute(root, ec).lexically_normal();
    if (ec) s_root = root;
    s_rootCreated = false;
}

std::filesystem::path AppDataFolder::Root() {
    std::lock_guard lock(s_mutex);
    if (s_root.empty()) s_root = DefaultRoot();
    if (!s_rootCreated) {
        std::error_code ec;
        std::filesystem::create_directories(s_root, ec);
        if (ec)
            Log::Errorf("Data folder {} cannot be created: {}", s_root.string(), ec.message());
        else
            s_rootCreated = true;
    }
    return s_root;
}

std::filesystem::path AppDataFolder::DefaultRoot() {
    // The base directory rules only accept absolute values; a relative one is to be ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') return std::filesystem::path(dataHome) / FOLDER_NAME;
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        const passwd* user = ::getpwuid(::getuid());
        home = user ? user->pw_dir : nullptr;
    }
    if (home && home[0] == '/') return std::filesystem::path(home) / ".local" / "share" / FOLDER_NAME;
    std::error_code ec;
    std::filesystem::path fallback = std::filesystem::absolute(FOLDER_NAME, ec);
    Log::Warningf("No home folder; keeping app data in {}", fallback.string());
    return fallback;
}

std::optional<std::filesystem::path> AppDataFolder::Resolve(const std::filesystem::path& path) {
    if (path.is_absolute()) return path.lexically_normal();
    const std::filesystem::path relative = path.lexically_normal();
    if (relative.empty() || relative == "." || *relative.begin() == "..") {
        Log::Errorf("Refused file path \"{}\": it does not name a file inside the data folder",
                    path.string());
        return std::nullopt;
    }
    return Root() / relative;
}

bool AppDataFolder::WriteAllText(const std::filesystem::path& path, std::string_view text) {
    const std::optional<std::filesystem::path> target = Resolve(path);
    if (!target) return false;
    const std::filesystem::path folder = target->parent_path();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Log::Errorf("Cannot write {}: folder {} cannot be created: {}", target->string(), folder.string(),
                    ec.message());
        return false;
    }

    // A unique name in the same folder, so the rename stays on one file system and two writers of
    // the same file never share a temporary.
    std::string tempName = ".";
    tempName += target->filename().string();
    tempName += ".tmp-XXXXXX";
    std::string temp = (folder / tempName).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        Log::Errorf("Cannot write {}: no temporary file: {}", target->string(), ErrnoText(errno));
        return false;
    }
    int error = 0;
    if (!WriteFully(fd, text) || ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temp.c_str(), target->c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        Log::Errorf("Cannot write {}: {}", target->string(), ErrnoText(error));
        return false;
    }
    SyncFolder(folder);
    return true;
}

bool AppDataFolder::ReadAllText(const std::filesystem::path& path, std::string& out) {
    const std::optional<std::filesystem::path> file = Resolve(path);
    if (!file) return false;
    const int fd = ::open(file->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) Log::Errorf("Cannot read {}: {}", file->string(), ErrnoText(errno));
        return false;
    }
    std::string text;
    char buffer[16384];
    int error = 0;
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            error = errno;
            break;
        }
    }
    ::close(fd);
    if (error != 0) {
        Log::Errorf("Cannot read {}: {}", file->string(), ErrnoText(error));
        return false;
    }
    out = std::move(text);
    return true;
}

std::optional<std::string> AppDataFolder::ReadAllText(const std::filesystem::path& path) {
    std::string text;
    if (!ReadAllText(path, text)) return std::nullopt;
    return text;
}

bool AppDataFolder::Exists(const std::filesystem::path& path) {
    const std::optional<std::filesystem::path> file = Resolve(path);
    std::error_code ec;
    return file && std::filesystem::is_regular_file(*file, ec);
}

bool AppDataFolder::Delete(const std::filesystem::path& path) {
    const std::optional<std::filesystem::path> file = Resolve(path);
    if (!file) return false;
    std::error_code ec;
    std::filesystem::remove(*file, ec);
    if (ec) {
        Log::Errorf("Cannot delete {}: {}", file->string(), ec.message());
        return false;
    }
    return true;
}

}  // namespace engine
