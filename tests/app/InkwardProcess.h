// Runs the real inkward binary headless for a test: arguments, a data folder, stdout and stderr
// kept, the exit status, optionally as an ordinary user (when the tests run as the superuser, who
// may write anywhere) and optionally killed after a while.
#pragma once

#include <string>
#include <vector>

namespace apptest {

struct RunResult {
    bool exited = false;  // false: ended by a signal (or still running at the time limit)
    int exitCode = -1;
    int signal = 0;
    std::string out, err;
};

struct RunOptions {
    // File permissions hold for the run as for an ordinary user (root gives up passing over them).
    bool asOrdinaryUser = false;
    // Killed with SIGKILL after this many seconds (0: waits for the end, up to a minute).
    double killAfterSeconds = 0;
};

// argv[0] is supplied. Output goes to files beside `scratchFolder`'s other contents.
RunResult RunInkward(const std::vector<std::string>& args, const std::string& scratchFolder,
                     const RunOptions& options = {});

// The exit code of a child that could not give up its power over file permissions.
constexpr int COULD_NOT_DROP_PRIVILEGES = 121;

}  // namespace apptest
