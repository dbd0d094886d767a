// Service tasks and the services host: continuations on the finishing thread or, handed over, on
// the main thread in the host's update; delays in the app's real time; finishing from many threads.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ServicesTestFolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/ServiceTask.h"
#include "platform/services/ServiceThread.h"

namespace engine::services_test {
namespace {

// These tests finish tasks on the service thread or on plain threads and check where and when the
// continuations run. A plain continuation runs on the thread that finishes the task, while one
// handed to the main thread waits until Engine::Frame runs the host's update. The tests therefore
// call Frame by hand, and the seconds passed to it also drive the delays. The first end of a task
// wins, and later ones change nothing.
class ServiceTaskTest : public ServicesTest {
protected:
    // The folder must be declared before the engine, whose initializer reads its path. Destruction
    // runs in reverse, so the engine goes first, and the base fixture resets the host after that.
    testsupport::TempDir assets;
    Engine eng{EngineConfig{assets.path()}};
};

TEST_F(ServiceTaskTest, MainThreadContinuationsWaitForTheHostsUpdate) {
    ServicesHost::Ensure();
    ServiceTask<int> task;
    std::vector<std::string> seen;
    task.ContinueWithOnMainThread(
        [&](const ServiceTask<int>& t) { seen.push_back("main " + std::to_string(t.Result())); });
    std::thread::id finishingThread;
    task.ContinueWith([&](const ServiceTask<int>&) { finishingThread = std::this_thread::get_id(); });
    // The lambda holds a copy of the task, yet the original sees the result: copies share one
    // state.
    ServiceThread::Post([task] { task.SetResult(5); });
    // The plain continuation writes finishingThread on the service thread, so the test waits
    // before reading it.
    ServiceThread::WaitIdle();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_TRUE(seen.empty()) << "nothing runs on the main thread before its next update";
    EXPECT_NE(finishingThread, std::this_thread::get_id());
    eng.Frame(0.1f);
    EXPECT_EQ(seen, (std::vector<std::string>{"main 5"}));
    // The second result is dropped: the value stays 5 and the continuation does not run again.
    task.SetResult(6);
    eng.Frame(0.1f);
    EXPECT_EQ(seen.size(), 1u) << "a task finishes once";
    EXPECT_EQ(task.Result(), 5);

    // A continuation added after the end still waits for the next update.
    task.ContinueWithOnMainThread([&](const ServiceTask<int>&) { seen.push_back("late"); });
    EXPECT_EQ(seen.size(), 1u);
    eng.Frame(0.1f);
    EXPECT_EQ(seen.back(), "late");
}

TEST_F(ServiceTaskTest, DelaysFireInTheAppsRealTimeInOrderOfTheirEnd) {
    std::vector<int> fired;
    // The delays end at 0.5, 0.2, 0.2 and 0 s, so they fire in the order 4, 2, 3, 1. The two equal
    // ones keep the order in which they were requested.
    ServicesHost::After(0.5, [&] { fired.push_back(1); });
    ServicesHost::After(0.2, [&] { fired.push_back(2); });
    ServicesHost::After(0.2, [&] { fired.push_back(3); });
    ServicesHost::After(0, [&] { fired.push_back(4); });
    eng.Frame(0.1f);
    EXPECT_EQ(fired, (std::vector<int>{4}));
    eng.Frame(0.1f);
    EXPECT_EQ(fired, (std::vector<int>{4, 2, 3}));
    // The total is now 0.49 s, just short of the 0.5 s delay; the next frame brings it to 0.51 s.
    eng.Frame(0.29f);
    EXPECT_EQ(fired.size(), 3u);
    eng.Frame(0.02f);
    EXPECT_EQ(fired, (std::vector<int>{4, 2, 3, 1}));
}

TEST_F(ServiceTaskTest, AFailingCallbackIsLoggedAndTheOthersStillRun) {
    LogCapture log;
    int ran = 0;
    // The throwing callback is queued first, so the counter rises only if the exception is caught
    // for that callback alone and the queue goes on.
    ServicesHost::PostToMainThread([] { throw std::runtime_error("broken handler"); });
    ServicesHost::PostToMainThread([&] { ++ran; });
    ServicesHost::Ensure();
    eng.Frame(0.1f);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(log.Contains("broken handler", LogLevel::Error));
}

TEST_F(ServiceTaskTest, TasksFinishedFromManyThreadsContinueOnceEachOnTheMainThread) {
    ServicesHost::Ensure();
    constexpr int TASKS = 400;
    // The sized constructor builds each element separately. Filling the vector with copies of one
    // task would make them all share one state.
    std::vector<ServiceTask<int>> tasks(TASKS);
    std::vector<int> continued(TASKS, 0);
    const std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<int> offMain{0};
    for (int i = 0; i < TASKS; ++i) {
        // The index is captured by value because the loop variable has changed or gone by the time
        // the continuation runs.
        tasks[static_cast<std::size_t>(i)].ContinueWithOnMainThread([&, i](const ServiceTask<int>& t) {
            if (std::this_thread::get_id() != mainThread || !t.IsCompleted()) ++offMain;
            continued[static_cast<std::size_t>(i)] += 1;
        });
    }
    // Threads 0 and 2 race for the even tasks, 1 and 3 for the odd ones, and each then tries to
    // fault all 400. A task thus gets two SetResult and four SetFaulted calls but must continue
    // once.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            // Threads race to finish every task; only the first end counts.
            for (int i = t % 2; i < TASKS; i += 2) tasks[static_cast<std::size_t>(i)].SetResult(i);
            // This may reach a task before the threads of the other parity do, so a task can end
            // faulted. The continuation therefore checks only that it is completed.
            for (int i = 0; i < TASKS; ++i) tasks[static_cast<std::size_t>(i)].SetFaulted("late");
        });
    // Frames run while the threads are still finishing tasks, so handing over and running
    // continuations overlap.
    for (int frame = 0; frame < 20; ++frame) eng.Frame(0.01f);
    for (auto& thread : threads) thread.join();
    // After the join no more continuations can arrive, and this frame runs those that came after
    // the last frame of the loop.
    eng.Frame(0.01f);
    EXPECT_EQ(offMain.load(), 0);
    for (int i = 0; i < TASKS; ++i) EXPECT_EQ(continued[static_cast<std::size_t>(i)], 1) << i;
}

}  // namespace
}  // namespace engine::services_test
