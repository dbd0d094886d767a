#include "InkwardProcess.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace apptest {

namespace {

// As root, a run gives up the powers that pass over file permissions, in the bounding set so that
// they stay given up in the program it starts; its files and folders then hold for it as for any
// owner. (Becoming another user instead would lock it out of a build under a private folder.)
bool GiveUpPowerOverFilePermissions() {
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        if (::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0) return false;
    return true;
}

constexpr double LONGEST_RUN_SECONDS = 60;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

RunResult RunInkward(const std::vector<std::string>& args, const std::string& scratchFolder,
                     const RunOptions& options) {
    const std::string outFile = scratchFolder + "/stdout.txt", errFile = scratchFolder + "/stderr.txt";
    std::vector<std::string> all{INKWARD_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0) ::_exit(120);
        ::dup2(out, 1);
        ::dup2(err, 2);
        if (options.asOrdinaryUser && ::geteuid() == 0 && !GiveUpPowerOverFilePermissions())
            ::_exit(COULD_NOT_DROP_PRIVILEGES);
        ::execv(argv[0], argv.data());
        ::_exit(122);
    }
    RunResult result;
    if (child < 0) return result;
    const double limit = options.killAfterSeconds > 0 ? options.killAfterSeconds : LONGEST_RUN_SECONDS;
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    for (;;) {
        if (::waitpid(child, &status, WNOHANG) == child) break;
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= limit) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    result.exited = WIFEXITED(status);
    result.exitCode = result.exited ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    result.out = ReadFile(outFile);
    result.err = ReadFile(errFile);
    return result;
}

}  // namespace apptest
