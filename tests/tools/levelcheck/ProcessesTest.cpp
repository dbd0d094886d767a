// A run is forked while the services' threads may be busy; the child has none of them, so a lock one
// of them held at the fork would never be released there.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "platform/services/AdNetworkService.h"
#include "support/TempDir.h"
#include "tools/levelcheck/LevelSession.h"
#include "tools/levelcheck/Processes.h"

namespace {

TEST(LevelRuns, AreForkedOnlyOnceTheNetworkThreadsHoldNoLock) {
    testsupport::TempDir data;
    levelcheck::LevelSession session(levelcheck::SessionOptions{}, data.path());
    static std::mutex shared;
    engine::AdNetworkService::Get("admob").Deliver([] {
        std::lock_guard lock(shared);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    });
    // Give the network thread time to take the lock, as a callback in progress would have it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const levelcheck::ChildOutcome child = levelcheck::RunInChild([] {
        std::lock_guard lock(shared);
        return std::string("ran");
    });
    EXPECT_TRUE(child.ok) << child.failure;
    EXPECT_EQ(child.output, "ran");
}

}  // namespace
