// Writes that were acknowledged survive the process being killed at any moment: a writer child
// killed at random times over many runs, and the game itself killed while it plays. The store
// opens intact afterwards every time.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>

#include "InkwardProcess.h"
#include "game/core/AllData.h"
#include "platform/storage/KeyValueStore.h"
#include "support/TempDir.h"

namespace {

std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result;
    // Read-write, as the game opens it: a write-ahead log left by a kill is recovered on open.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        else
            result = std::string("cannot check: ") + sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
    } else {
        result = std::string("cannot open: ") + (db ? sqlite3_errmsg(db) : "out of memory");
    }
    sqlite3_close(db);
    return result;
}

std::string Listing(const std::string& folder) {
    std::string names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names += " " + entry.path().filename().string();
    return names;
}

bool NothingSetAside(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return false;
    return true;
}

constexpr int KEYS = 200;

// The value the writer stores for write number `i`: ints and texts of many lengths, by key.
std::string TextFor(long i) {
    return std::to_string(i) + std::string(static_cast<size_t>(i % 700), 'x');
}

TEST(KillTest, EveryAcknowledgedWriteSurvivesAKillAtARandomMoment) {
    testsupport::TempDir dir;
    const std::string path = dir.File("settings.db");
    std::mt19937 random(20261225);
    for (int run = 0; run < 30; ++run) {
        int acks[2];
        ASSERT_EQ(::pipe(acks), 0);
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            ::close(acks[0]);
            auto store = engine::KeyValueStore::Open(path);
            for (long i = 0;; ++i) {
                const std::string key = "key" + std::to_string(i % KEYS);
                const bool written =
                    i % 2 == 0 ? store->SetInt(key, static_cast<int>(i)) : store->SetString(key, TextFor(i));
                if (!written) ::_exit(1);
                // Told to the parent only once the store has returned.
                if (::write(acks[1], &i, sizeof i) != sizeof i) ::_exit(2);
            }
        }
        ::close(acks[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + random() % 60));
        ::kill(child, SIGKILL);
        long last = -1, i = 0;
        while (::read(acks[0], &i, sizeof i) == sizeof i) last = i;
        ::close(acks[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << status;
        // On a busy machine the kill can come while the writer is still creating its file: nothing
        // was acknowledged, so nothing is owed.
        if (last < 0) {
            for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
            continue;
        }

        ASSERT_EQ(IntegrityCheck(path), "ok") << "run " << run << ", last acknowledged " << last << ", files:"
                                              << Listing(dir.path());
        auto store = engine::KeyValueStore::Open(path);
        ASSERT_TRUE(store->IsPersistent());
        // Each key holds its last acknowledged write or one after it (done, but killed before it was
        // acknowledged); earlier runs' values are older than any of this run.
        for (long k = 0; k < KEYS && k <= last; ++k) {
            const long acknowledged = last - ((last - k) % KEYS);
            long stored = -1;
            if (k % 2 == 0) {
                stored = store->GetInt("key" + std::to_string(k), -1);
            } else {
                const std::string text = store->GetString("key" + std::to_string(k));
                stored = std::atol(text.c_str());
                if (text != TextFor(stored)) stored = -2;
            }
            EXPECT_TRUE(stored == acknowledged || stored == acknowledged + KEYS)
                << "run " << run << ": key" << k << " holds write " << stored << ", acknowledged "
                << acknowledged;
        }
        store.reset();
        // The next run starts a new file: a journal left beside it would belong to another database.
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
    }
    EXPECT_TRUE(NothingSetAside(dir.path()));
}

// The levels the run reported won, in order.
std::vector<int> WonLevels(const std::string& out) {
    std::vector<int> won;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const auto event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_object() && event.value("result", "") == "won") won.push_back(event.value("level", 0));
    }
    return won;
}

TEST(KillTest, TheGameKilledWhilePlayingKeepsEveryLevelItReportedWon) {
    std::mt19937 random(7);
    int runsWithAWin = 0;
    for (int run = 0; run < 5; ++run) {
        testsupport::TempDir data, scratch;
        // Every run passes the first scene and the loading screen first, and a busy machine slows the
        // start-up: the kills come late enough for most runs to have won a level, and every level
        // there is keeps the run going past them.
        const double killAfter = 1.0 + 0.5 * run + (random() % 100) / 1000.0;
        const apptest::RunResult result =
            apptest::RunInkward({"--headless", "--data-dir", data.path(), "--autoplay", "1-250"},
                                scratch.path(), {false, killAfter});
        ASSERT_EQ(result.signal, SIGKILL) << "the run ended before the kill; give it more levels\n"
                                          << result.err;
        const std::vector<int> won = WonLevels(result.out);
        if (!std::filesystem::exists(data.File("settings.db"))) {
            // Killed before the store was created: then nothing can have been reported won.
            EXPECT_TRUE(won.empty()) << "run " << run << ": a win was reported before anything was stored";
            continue;
        }
        ASSERT_EQ(IntegrityCheck(data.File("settings.db")), "ok") << "run " << run;
        auto store = engine::KeyValueStore::Open(data.File("settings.db"));
        const auto progress = AllData::FromJson(store->GetString("ALLDATA"));
        if (won.empty()) continue;
        ++runsWithAWin;
        // A win is reported after the next level is stored.
        ASSERT_TRUE(progress) << "run " << run << ": no progress stored after " << won.size() << " wins";
        EXPECT_GE(progress->level, won.back() + 1) << "run " << run;
        EXPECT_TRUE(NothingSetAside(data.path()));
    }
    EXPECT_GE(runsWithAWin, 3) << "the kills came before most runs won a level";
}

}  // namespace
