/*
 * Turns errno values into text and loops over POSIX write until the kernel has taken a whole
 * buffer.
 */
#include "platform/storage/FileWrite.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

bool WriteFully(int fd, std::string_view text) {
    const char* data = text.data();
    std::size_t left = text.size();
    // Empty text succeeds without touching fd.
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            // Interrupted before any byte was taken, so data and left still hold.
            if (errno == EINTR) continue;
            return false;
        }
        // If 4 of 10 bytes went out, the next call starts at offset 4 with 6 left.
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace engine
