// Starting the opener program with posix_spawnp.
#include "platform/device/SpawnUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/engine/Log.h"

extern char** environ;

namespace engine {

SpawnUrlOpener::SpawnUrlOpener(std::vector<std::string> command, bool waitForExit)
    : _command(std::move(command)), _wait(waitForExit) {
    // Open uses the first element as the program, so the command must never be empty.
    if (_command.empty()) _command.push_back(DEFAULT_PROGRAM);
}

std::string SpawnUrlOpener::ForDesktop(const std::string& url) {
    static constexpr std::string_view MARKET_DETAILS = "market://details?";
    if (url.size() > MARKET_DETAILS.size() && url.compare(0, MARKET_DETAILS.size(), MARKET_DETAILS) == 0)
        return std::string(STORE_WEB_PAGE) + "?" + url.substr(MARKET_DETAILS.size());
    return url;
}

bool SpawnUrlOpener::Open(const std::string& url) {
    const std::string address = ForDesktop(url);
    std::vector<char*> argv;
    // Two extra slots hold the address and the null that ends the list.
    argv.reserve(_command.size() + 2);
    for (std::string& part : _command) argv.push_back(part.data());
    // The argument list takes non-const pointers, so it points into this copy, which must live
    // until the spawn returns.
    std::string argument = address;
    argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so the message uses rc and not errno.
    const int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Log::Warningf("Cannot start {} to open {} ({})", _command.front(), address, std::strerror(rc));
        return false;
    }
    // Without a wait, true means only that the program started. The thread captures just the pid,
    // so it doesn't depend on this object's lifetime, and its waitpid keeps the ended child from
    // staying a zombie.
    if (!_wait) {
        // The browser may outlive this call by far; reap the opener whenever it ends.
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
        return true;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    // A program ended by a signal counts as a failure, as does any nonzero exit status.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    Log::Warningf("{} could not open {}", _command.front(), address);
    return false;
}

}  // namespace engine
