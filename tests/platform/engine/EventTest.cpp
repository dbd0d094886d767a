// Multicast events: order, removal by (object, method), changes during invocation, dead subscribers.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"

using namespace engine;

namespace {

// Listeners made on a fresh engine write their ids to a shared log, and the tests compare that
// log, or a counter, with the calls the event should have made. The event and the log are globals
// so that a listener can change the subscriptions from inside its own callback. The fixture
// therefore empties both before a test starts.
Event<> g_event;
std::vector<std::string> g_log;

class Listener : public Behaviour {
public:
    std::string id;
    bool removeSelf = false;
    bool removeOther = false;
    Listener* other = nullptr;
    bool addLate = false;
    Listener* late = nullptr;
    void OnEvent() {
        g_log.push_back(id);
        if (removeSelf) g_event.Unsubscribe(this, &Listener::OnEvent);
        if (removeOther && other) g_event.Unsubscribe(other, &Listener::OnEvent);
        if (addLate && late) g_event.Subscribe(late, &Listener::OnEvent);
    }
    void Other() { g_log.push_back(id + ".other"); }
};

class EventTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_event.Clear();
        g_log.clear();
    }
    // Runs before the engine member is destroyed, so the global event drops its subscriptions
    // while the listeners still exist.
    void TearDown() override { g_event.Clear(); }
    Listener* Make(const std::string& id) {
        auto* l = eng.CreateGameObject(id)->AddComponent<Listener>();
        l->id = id;
        return l;
    }
    Engine eng;
};

TEST_F(EventTest, CallsInSubscriptionOrderAndRemovesTheSamePair) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    g_event.Subscribe(b, &Listener::OnEvent);
    g_event.Subscribe(a, &Listener::OnEvent);
    g_event.Subscribe(a, &Listener::Other);
    g_event.Invoke();
    EXPECT_EQ(g_log, (std::vector<std::string>{"b", "a", "a.other"}));
    g_log.clear();
    g_event.Unsubscribe(a, &Listener::OnEvent);
    g_event.Invoke();
    EXPECT_EQ(g_log, (std::vector<std::string>{"b", "a.other"}));
}

// In the first round a logs itself, then takes out itself and b and adds d, so the log is a, c.
// The second round gives c, d: a's flags are still set, but a is no longer called and cannot act
// on them.
TEST_F(EventTest, ChangesDuringInvocationAreSafe) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    Listener* c = Make("c");
    Listener* d = Make("d");
    a->removeSelf = true;
    a->removeOther = true;
    a->other = b;
    a->addLate = true;
    a->late = d;
    g_event.Subscribe(a, &Listener::OnEvent);
    g_event.Subscribe(b, &Listener::OnEvent);
    g_event.Subscribe(c, &Listener::OnEvent);
    g_event.Invoke();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a", "c"})) << "removed b is skipped, added d waits";
    g_log.clear();
    g_event.Invoke();
    EXPECT_EQ(g_log, (std::vector<std::string>{"c", "d"}));
}

TEST_F(EventTest, DestroyedSubscriberIsNeverCalled) {
    Listener* a = Make("a");
    g_event.Subscribe(a, &Listener::OnEvent);
    Destroy(a->gameObject());
    // Destroy only marks the object; the end of this frame removes it. HasSubscribers is asked
    // before Invoke, so the answer cannot depend on an invocation having dropped the dead entry.
    eng.Frame(0.02f);
    EXPECT_FALSE(g_event.HasSubscribers());
    g_event.Invoke();
    EXPECT_TRUE(g_log.empty());
}

TEST_F(EventTest, FunctionListenersEndWithTheirOwner) {
    Listener* a = Make("a");
    int calls = 0;
    // A lambda has no object and method to be found by, so the returned id is what removes it
    // later.
    auto id = g_event.Subscribe([&calls] { ++calls; });
    g_event.Subscribe([&calls] { calls += 10; }, a);
    g_event.Invoke();
    EXPECT_EQ(calls, 11);
    Destroy(a->gameObject());
    eng.Frame(0.02f);
    g_event.Invoke();
    // The first round adds 1 and 10. With the owner a gone only the first lambda runs, giving 12,
    // and removing it by id leaves the count there.
    EXPECT_EQ(calls, 12);
    g_event.Unsubscribe(id);
    g_event.Invoke();
    EXPECT_EQ(calls, 12);
}

}  // namespace
