// The fuzzing driver: runs each target on its seeds, then on mutations of them for a time or a
// number of runs, and replays saved inputs. See Fuzz.h for how targets are written.
//
//   inkward_fuzz --list
//   inkward_fuzz [--target NAME]... [--seconds S | --runs N] [--seed N] [--crashes DIR] [--max-length N]
//   inkward_fuzz --target NAME FILE...           replays the files
//   inkward_fuzz --expect-targets NAME...         fails unless exactly these targets exist
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "fuzz/Fuzz.h"
#include "fuzz/Mutator.h"
#include "platform/engine/Log.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace fuzz {

namespace {

// Longer log lines quote whole inputs instead of excerpts.
constexpr std::size_t MAX_LOG_LINE = 2000;
// One input taking longer than this is a hang (the slowest target plays a level for 40 frames).
constexpr int HANG_SECONDS = 30;

// What a crash handler needs, set before every run; the handlers use only these.
std::string g_input;
std::string g_crashFile;
std::string g_description;
std::atomic<std::uint64_t> g_runs{0};
std::atomic<bool> g_running{false};
volatile sig_atomic_t g_saved = 0;

void WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0) return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void WriteText(int fd, const char* text) {
    WriteAll(fd, text, std::strlen(text));
}

// Async-signal-safe: called from signal handlers and the sanitizers' death callback.
void SaveInput() {
    if (g_saved || !g_running) return;
    g_saved = 1;
    const int fd = ::open(g_crashFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        WriteAll(fd, g_input.data(), g_input.size());
        ::close(fd);
    }
    WriteText(2, "\nfuzz: ");
    WriteText(2, g_description.c_str());
    WriteText(2, " failed; the input is saved as ");
    WriteText(2, g_crashFile.c_str());
    WriteText(2, "\n");
}

void OnFatalSignal(int signal) {
    SaveInput();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void InstallHandlers() {
    for (int s : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) ::signal(s, OnFatalSignal);
#if defined(__SANITIZE_ADDRESS__)
    // A sanitizer's report ends the process without a signal.
    __sanitizer_set_death_callback(SaveInput);
#endif
    engine::Log::SetSink([](engine::LogLevel, std::string_view text) {
        if (text.size() > MAX_LOG_LINE)
            Fail(__FILE__, __LINE__,
                 "a log line of " + std::to_string(text.size()) +
                     " characters: " + std::string(text.substr(0, 300)));
    });
}

void Watchdog() {
    std::uint64_t last = g_runs;
    int still = 0;
    for (;;) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const std::uint64_t now = g_runs;
        still = now == last && g_running ? still + 1 : 0;
        last = now;
        if (still >= HANG_SECONDS) {
            std::fprintf(stderr, "\nfuzz: one input has run for %d s\n", HANG_SECONDS);
            SaveInput();
            std::_Exit(70);
        }
    }
}

struct Options {
    std::vector<std::string> targets;
    double seconds = 0;
    std::uint64_t runs = 0;
    std::uint64_t seed = 1;
    std::string crashes = "fuzz-crashes";
    std::size_t maxLength = 300000;
    std::vector<std::string> files;
    std::vector<std::string> expected;
    bool expecting = false;
    bool list = false;
};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const Target* Find(const std::string& name) {
    for (const Target& t : Targets())
        if (name == t.name) return &t;
    return nullptr;
}

void RunOne(const Target& target, const std::string& input, const std::string& what) {
    g_input = input;
    g_description = what;
    g_running = true;
    target.run(g_input);
    g_running = false;
    ++g_runs;
}

int Fuzz(const Target& target, const Options& o) {
    const Seeds seeds = [&] {
        Seeds s = target.seeds();
        if (s.empty()) s.emplace_back();
        return s;
    }();
    std::filesystem::create_directories(o.crashes);
    g_crashFile = (std::filesystem::path(o.crashes) / (std::string(target.name) + "-crash")).string();
    // The seeds are real files and texts the parser meets: each must pass on its own.
    for (std::size_t i = 0; i < seeds.size(); ++i)
        RunOne(target, seeds[i], std::string(target.name) + " seed " + std::to_string(i + 1));

    Mutator mutator(o.seed, seeds, o.maxLength);
    std::mt19937_64 pick(o.seed ^ 0x9e3779b97f4a7c15ull);
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::string previous = seeds[0];
    std::uint64_t run = 0;
    for (;; ++run) {
        if (o.runs > 0 ? run >= o.runs : elapsed() >= o.seconds) break;
        // Mostly a fresh seed; now and then the last mutant again, so changes pile up.
        const std::string& base = pick() % 4 == 0 ? previous : seeds[pick() % seeds.size()];
        previous = mutator.Mutate(base);
        RunOne(target, previous,
               std::string(target.name) + " run " + std::to_string(run + 1) + " (seed " +
                   std::to_string(o.seed) + ")");
    }
    std::fprintf(stderr, "fuzz: %s: %zu seeds and %llu mutated inputs in %.1f s, no failure\n", target.name,
                 seeds.size(), static_cast<unsigned long long>(run), elapsed());
    return 0;
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "fuzz: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--target")
            o.targets.push_back(value());
        else if (a == "--seconds")
            o.seconds = std::stod(value());
        else if (a == "--runs")
            o.runs = std::stoull(value());
        else if (a == "--seed")
            o.seed = std::stoull(value());
        else if (a == "--crashes")
            o.crashes = value();
        else if (a == "--max-length")
            o.maxLength = std::stoull(value());
        else if (a == "--list")
            o.list = true;
        else if (a == "--expect-targets")
            o.expecting = true;
        else if (a.rfind("--", 0) == 0)
            return false;
        else if (o.expecting)
            o.expected.push_back(a);
        else
            o.files.push_back(a);
    }
    return true;
}

}  // namespace

[[noreturn]] void Fail(const char* file, int line, const std::string& message) {
    std::fprintf(stderr, "\nfuzz: check failed at %s:%d: %s\n", file, line, message.c_str());
    SaveInput();
    std::_Exit(1);
}

}  // namespace fuzz

// The undefined-behaviour checker ends the process on its own path, which calls no death callback;
// aborting instead lets the signal handler save the input.
extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1:abort_on_error=1";
}

int main(int argc, char** argv) {
    using namespace fuzz;
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: see the top of tests/fuzz/FuzzMain.cpp\n");
        return 2;
    }
    std::vector<std::string> names;
    for (const Target& t : Targets()) names.emplace_back(t.name);
    std::sort(names.begin(), names.end());
    if (o.list) {
        for (const std::string& n : names) std::printf("%s\n", n.c_str());
        return 0;
    }
    if (o.expecting) {
        std::sort(o.expected.begin(), o.expected.end());
        if (o.expected == names) return 0;
        std::fprintf(stderr,
                     "fuzz: the targets built are not the targets listed in tests/fuzz/targets.cmake\n");
        for (const std::string& n : names)
            if (!std::binary_search(o.expected.begin(), o.expected.end(), n))
                std::fprintf(stderr, "  built but not listed: %s\n", n.c_str());
        for (const std::string& n : o.expected)
            if (!std::binary_search(names.begin(), names.end(), n))
                std::fprintf(stderr, "  listed but not built: %s\n", n.c_str());
        return 1;
    }
    if (o.targets.empty()) o.targets = names;
    InstallHandlers();
    std::thread(Watchdog).detach();

    for (const std::string& name : o.targets) {
        const Target* target = Find(name);
        if (!target) {
            std::fprintf(stderr, "fuzz: no target named \"%s\" (see --list)\n", name.c_str());
            return 2;
        }
        if (!o.files.empty()) {
            g_crashFile = "/dev/null";
            for (const std::string& file : o.files) RunOne(*target, ReadFile(file), name + " on " + file);
            std::fprintf(stderr, "fuzz: %s: %zu files, no failure\n", name.c_str(), o.files.size());
            continue;
        }
        if (o.runs == 0 && o.seconds <= 0) o.seconds = 10;
        Fuzz(*target, o);
    }
    RunEndOfRun();
    return 0;
}
