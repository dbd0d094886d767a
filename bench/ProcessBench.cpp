// Whole processes, timed from the spawn to the exit:
// - the game's start: `inkward --headless --seconds 1/60` on a fresh data folder (start-up, the
//   first frame, and the way out) against the minimal SDL program (bench/minimal) doing the same
//   set-up on a fresh folder, started in turn;
// - the level checker on every level with two worker processes against one, in turn.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/Goals.h"
#include "bench/LevelPlay.h"

extern char** environ;

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
    bool ok = false;
    double wall = 0;
    double cpu = 0;  // user and system time of the process and what it waited for
};

Run Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
        }
        run.wall = std::chrono::duration<double>(Clock::now() - start).count();
        run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
        run.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    }
    posix_spawn_file_actions_destroy(&files);
    return run;
}

std::string FreshFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "inkward-start-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

constexpr int STARTS = 20;

void BM_GameStartVsMinimalSdl(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (auto _ : state) {
        std::vector<double> game, minimal;
        std::vector<std::string> folders;
        bool ok = true;
        for (int i = 0; i < STARTS; ++i) {
            folders.push_back(FreshFolder());
            const Run g = Spawn({INKWARD_BINARY, "--headless", "--seconds", "0.0167", "--data-dir", folders.back()});
            folders.push_back(FreshFolder());
            const Run m = Spawn({MINIMAL_START_BINARY, folders.back()});
            ok = ok && g.ok && m.ok;
            game.push_back(g.wall);
            minimal.push_back(m.wall);
        }
        for (const std::string& f : folders) {
            std::error_code ignored;
            std::filesystem::remove_all(f, ignored);
        }
        if (!ok) {
            state.SkipWithError("a start failed");
            return;
        }
        const double g = Median(game), m = Median(minimal);
        char note[128];
        std::snprintf(note, sizeof note, "median start %.1f ms, minimal SDL program %.1f ms (%d starts each)", g * 1e3,
                      m * 1e3, STARTS);
        Record("G6", "headless start to first frame, fresh data / minimal SDL", Bound::AtMost, 3.0, g / m, note);
        state.counters["ratio"] = g / m;
    }
}
BENCHMARK(BM_GameStartVsMinimalSdl)->Iterations(1)->Repetitions(Runs(3))->Unit(benchmark::kMillisecond);

void BM_LevelCheckTwoWorkersVsOne(benchmark::State& state) {
    for (auto _ : state) {
        const Run one = Spawn({LEVELCHECK_BINARY, "--quiet", "--jobs", "1"});
        const Run two = Spawn({LEVELCHECK_BINARY, "--quiet", "--jobs", "2"});
        if (!one.ok || !two.ok) {
            state.SkipWithError("the level checker failed");
            return;
        }
        // The checker takes every level there is; the line says how many that is.
        const size_t levels = ExistingLevels().size();
        char note[160];
        std::snprintf(note, sizeof note, "%zu levels: %.1f s on 1 worker, %.1f s on 2 (CPU %.1f s, %.1f s)", levels,
                      one.wall, two.wall, one.cpu, two.cpu);
        Record("G2", "level checker, all " + std::to_string(levels) + " levels: 2 workers / 1, wall", Bound::AtMost,
               0.6, two.wall / one.wall, note);
        state.counters["ratio"] = two.wall / one.wall;
    }
}
BENCHMARK(BM_LevelCheckTwoWorkersVsOne)
    ->Iterations(1)
    ->Repetitions(Runs(3))
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench
