// The main-thread dispatcher: work from any thread runs on the main thread in the next update, in
// enqueue order, with work enqueued during the pass in the same pass; routines continue on later
// frames; scene loads lose nothing. And the two logging facades.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "SdkServicesTest.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "sdk/services/NBDebug.h"
#include "sdk/services/NBLMainThreadDispatcher.h"
#include "sdk/services/NDebug.h"
#include "sdk/services/WaitObjects.h"

namespace {

using NimbrelFoundation::Common::NBLMainThreadDispatcher;
using NimbrelFoundation::Common::NDebug;

class NBLMainThreadDispatcherTest : public SdkServicesTest {
protected:
    NBLMainThreadDispatcherTest() { Engine(); }
    NBLMainThreadDispatcher& Dispatcher() { return *NBLMainThreadDispatcher::Instance(); }
    // Filled by the enqueued work, which runs on the main thread, so the tests read it without a
    // lock.
    std::vector<std::string> ran;
};

// The worker is joined before anything is checked, so the empty list proves that Enqueue() only
// stores the work. The actions take name by value because the loop variable is gone by the time
// they run.
TEST_F(NBLMainThreadDispatcherTest, ActionsFromAWorkerRunOnTheMainThreadInOrderInOneFrame) {
    NBLMainThreadDispatcher& dispatcher = Dispatcher();
    EXPECT_EQ(dispatcher.gameObject()->name, "NBLMainThreadDispatcher");
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<long> frames;
    bool offMain = false;
    std::thread worker([&] {
        for (const char* name : {"A", "B", "C"})
            dispatcher.Enqueue([&, name] {
                // Once set, the flag stays set, so a single action on the wrong thread is enough
                // to fail the test.
                offMain = offMain || std::this_thread::get_id() != mainThread;
                ran.push_back(name);
                frames.push_back(engine::Time::frameCount());
            });
    });
    worker.join();
    EXPECT_TRUE(ran.empty());
    Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B", "C"}));
    // The expected list repeats the first frame number three times, so the three actions must have
    // shared one frame.
    EXPECT_EQ(frames, (std::vector<long>(3, frames.front())));
    EXPECT_FALSE(offMain);
    Step();
    EXPECT_EQ(ran.size(), 3u) << "nothing runs twice";
}

// While "first" runs, "second" is already waiting, so the new action lines up behind it. It still
// runs before the pass ends, and one step is enough for all three.
TEST_F(NBLMainThreadDispatcherTest, WorkEnqueuedByAnActionRunsInTheSamePass) {
    NBLMainThreadDispatcher& dispatcher = Dispatcher();
    dispatcher.Enqueue([&] {
        ran.push_back("first");
        dispatcher.Enqueue([&] { ran.push_back("from first"); });
    });
    dispatcher.Enqueue([&] { ran.push_back("second"); });
    Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "from first"}));
}

TEST_F(NBLMainThreadDispatcherTest, WorkEnqueuedBeforeTheFirstUpdateRunsInIt) {
    Dispatcher().Enqueue([&] { ran.push_back("early"); });
    Engine().Frame(FRAME);
    EXPECT_EQ(ran, (std::vector<std::string>{"early"}));
}

// The coroutine keeps only a reference to the list, so the list must outlive the routine. Calling
// the function runs none of the body; the first line runs when the dispatcher starts the routine.
engine::Routine CountedSteps(std::vector<std::string>& ran) {
    ran.push_back("step 1 frame " + std::to_string(engine::Time::frameCount()));
    co_await engine::NextFrame{};
    ran.push_back("step 2 frame " + std::to_string(engine::Time::frameCount()));
    co_await NimbrelFoundation::Common::WaitObjects::WaitForOneSecond;
    ran.push_back("after a second");
}

TEST_F(NBLMainThreadDispatcherTest, ARoutineStartsInTheUpdateAndGoesOnInLaterFrames) {
    std::thread worker([&] { Dispatcher().Enqueue(CountedSteps(ran)); });
    worker.join();
    EXPECT_TRUE(ran.empty()) << "a routine made on another thread has not started";
    Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"step 1 frame 1"}));
    Step();
    EXPECT_EQ(ran.back(), "step 2 frame 2");
    // With a time scale of 0 game time stands still, so a wait on scaled time would never end. 70
    // steps are a little over one second of real time.
    engine::Time::SetTimeScale(0);
    Steps(70);
    // The scale is global state, so it is put back before the check to keep later tests from
    // running with frozen time.
    engine::Time::SetTimeScale(1);
    EXPECT_EQ(ran.back(), "after a second") << "the shared waits run on real time";
}

// The action is queued before the load is requested. The unchanged pointer shows that the
// dispatcher outlives the scene change, and its queue with it.
TEST_F(NBLMainThreadDispatcherTest, LoadingASceneLosesNoQueuedWork) {
    _assets.Write("scenes/Other.json", R"({"name": "Other", "objects": []})");
    NBLMainThreadDispatcher* dispatcher = &Dispatcher();
    Step();
    dispatcher->Enqueue([&] { ran.push_back("after the load"); });
    Engine().LoadScene("Other");
    Step();
    Step();
    EXPECT_EQ(NBLMainThreadDispatcher::Instance(), dispatcher);
    EXPECT_EQ(ran, (std::vector<std::string>{"after the load"}));
}

// Both actions wait in the same queue. The exception becomes an error line, and the pass goes on
// to the next action in the same step.
TEST_F(NBLMainThreadDispatcherTest, AFailingActionEndsOnlyItsOwnRoutine) {
    engine::LogCapture log;
    Dispatcher().Enqueue([] { throw std::runtime_error("handler broke"); });
    Dispatcher().Enqueue([&] { ran.push_back("next"); });
    Step();
    EXPECT_TRUE(log.Contains("handler broke", engine::LogLevel::Error));
    EXPECT_EQ(ran, (std::vector<std::string>{"next"}));
}

// Order is promised only within one producer; how the six interleave is left open. Each producer
// therefore has its own list, and the lists are filled only by actions run in the frames, so they
// need no lock.
TEST_F(NBLMainThreadDispatcherTest, ManyProducersLoseNothingAndKeepEachProducersOrder) {
    NBLMainThreadDispatcher& dispatcher = Dispatcher();
    constexpr int PRODUCERS = 6;
    constexpr int EACH = 300;
    std::vector<std::vector<int>> seen(PRODUCERS);
    std::atomic<int> started{0};
    std::vector<std::thread> producers;
    for (int p = 0; p < PRODUCERS; ++p) {
        producers.emplace_back([&, p] {
            ++started;
            for (int i = 0; i < EACH; ++i) dispatcher.Enqueue([&seen, p, i] { seen[p].push_back(i); });
        });
    }
    // Frames run while the producers are still adding.
    while (started.load() < PRODUCERS) std::this_thread::yield();
    // These frames empty the queue while it is being filled. What they miss is picked up by the
    // single frame after the joins, when nothing can be added any more.
    for (int frame = 0; frame < 5; ++frame) Engine().Frame(FRAME);
    for (std::thread& producer : producers) producer.join();
    Engine().Frame(FRAME);
    for (int p = 0; p < PRODUCERS; ++p) {
        ASSERT_EQ(seen[p].size(), static_cast<std::size_t>(EACH)) << p;
        for (int i = 0; i < EACH; ++i) EXPECT_EQ(seen[p][static_cast<std::size_t>(i)], i);
    }
}

TEST(LoggingFacadesTest, NDebugWritesAtItsLevelAndFormatsNumberedPlacesWhileNBDebugWritesNothing) {
    engine::LogCapture log;
    NDebug::Log("info line");
    NDebug::LogWarning("warning line");
    NDebug::LogError("error line");
    NDebug::LogFormat("ss{0}:dfi{1}:d{2}", 3, 5, 2);
    NDebug::LogFormat("{1} before {0}", "b", "a");
    // Place 3 has no value because only one argument is given. The text is then logged
    // unformatted, so a wrong format string neither throws nor loses the line.
    NDebug::LogFormat("{3} has no argument", 1);
    NBDebug::Log("hidden");
    NBDebug::LogError("hidden");
    NBDebug::LogWarning("hidden");
    NBDebug::LogFormat("hidden {0}", 1);
    // Six lines are exactly the NDebug calls, so the four NBDebug calls wrote none. The assertion
    // also protects the indexed reads below.
    ASSERT_EQ(log.Lines().size(), 6u);
    EXPECT_TRUE(log.Contains("info line", engine::LogLevel::Info));
    EXPECT_TRUE(log.Contains("warning line", engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("error line", engine::LogLevel::Error));
    EXPECT_EQ(log.Lines()[3].text, "ss3:dfi5:d2");
    EXPECT_EQ(log.Lines()[4].text, "a before b");
    EXPECT_EQ(log.Lines()[5].text, "{3} has no argument") << "a text that does not format is kept as it is";
    EXPECT_FALSE(log.Contains("hidden"));
}

}  // namespace
