// Firebase analytics queue: nothing leaves before initialization, then events, properties and the
// last user id in that order, exactly once, also while other threads keep logging.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "SdkServicesTest.h"
#include "sdk/services/FirebaseManager.h"

namespace {

using NimbrelFoundation::Firebase::FirebaseManager;
using FirebaseManagerTest = SdkServicesTest;

TEST_F(FirebaseManagerTest, QueuesUntilInitializedThenFlushesEventsThenPropertiesThenUserId) {
    FirebaseManager& firebase = FirebaseManager::Instance();
    firebase.LogFirebaseEvent("level_start", {{"level", 4}});
    firebase.SetFirebaseProperty("session_id", "1");
    firebase.SetFirebaseUserId("first-id");
    firebase.LogFirebaseEvent("level_fail", {{"level", 4}});
    firebase.SetFirebaseProperty("other", "x");
    firebase.SetFirebaseUserId("second-id");
    EXPECT_FALSE(firebase.IsInitialized());
    EXPECT_TRUE(Analytics().empty()) << "nothing is sent before Firebase is ready";

    firebase.MarkInitialized();
    EXPECT_TRUE(firebase.IsInitialized());
    EXPECT_EQ(AnalyticsSummary(),
              (std::vector<std::string>{"event:level_start", "event:level_fail", "property:session_id=1",
                                        "property:other=x", "user:second-id"}));
    EXPECT_EQ(Analytics()[0].parameters, (std::vector<engine::AnalyticsParameter>{{"level", 4}}));

    firebase.LogFirebaseEvent("level_pass", {});
    firebase.SetFirebaseUserId("");
    firebase.MarkInitialized();
    EXPECT_EQ(AnalyticsSummary().size(), 7u) << "later calls go at once and nothing is flushed twice";
    EXPECT_EQ(AnalyticsSummary()[5], "event:level_pass");
    EXPECT_EQ(AnalyticsSummary()[6], "user:");
}

TEST_F(FirebaseManagerTest, NoUserIdIsSentWhenNoneWasGiven) {
    FirebaseManager::Instance().SetFirebaseProperty("session_id", "3");
    FirebaseManager::Instance().MarkInitialized();
    EXPECT_EQ(AnalyticsSummary(), (std::vector<std::string>{"property:session_id=3"}));
}

TEST_F(FirebaseManagerTest, EventsFromOtherThreadsAroundInitializationGoOutOnceAndInOrder) {
    constexpr int THREADS = 4;
    constexpr int EVENTS = 200;
    std::atomic<int> started{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([t, &started] {
            FirebaseManager& firebase = FirebaseManager::Instance();
            for (int i = 0; i < EVENTS; ++i) {
                firebase.LogFirebaseEvent("tick", {{"thread", t}, {"index", i}});
                if (i == EVENTS / 3) started.fetch_add(1);
            }
        });
    }
    while (started.load() < THREADS) std::this_thread::yield();
    FirebaseManager::Instance().MarkInitialized();
    for (std::thread& thread : threads) thread.join();

    const auto records = Analytics();
    ASSERT_EQ(records.size(), static_cast<std::size_t>(THREADS * EVENTS));
    std::vector<std::int64_t> next(THREADS, 0);
    for (const auto& record : records) {
        const auto thread = std::get<std::int64_t>(record.parameters[0].value);
        EXPECT_EQ(std::get<std::int64_t>(record.parameters[1].value), next[thread]++)
            << "queued events precede everything sent after initialization";
    }
}

TEST_F(FirebaseManagerTest, EveryThreadGetsTheSameInstance) {
    std::vector<FirebaseManager*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &FirebaseManager::Instance(); });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(std::set<FirebaseManager*>(seen.begin(), seen.end()).size(), 1u);
    EXPECT_EQ(seen[0], &FirebaseManager::Instance());
}

}  // namespace
