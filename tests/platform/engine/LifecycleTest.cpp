// The object lifecycle contract: callback order, Start timing, Destroy at the end of the frame,
// SetActive and weak references.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

using namespace engine;

namespace {

// Recorder components append a line to a shared log for the callbacks they receive, and the tests
// drive an engine frame by frame and compare the whole log, so a missing, extra or misplaced call
// fails. Taking the log also empties it, so each comparison covers just what happened since the
// last one. Start and Update lines carry the frame number, which pins down the frame as well as
// the order. Later tests use behaviours that define only some callbacks, to check that calls still
// reach them in creation order.
std::vector<std::string> g_calls;
std::string g_nextId = "r";  // AddComponent runs Awake at once, so the id is set before it

class Recorder : public Behaviour {
public:
    std::string id = g_nextId;
    bool destroySelfInUpdate = false;
    void Awake() override { g_calls.push_back(id + ".Awake"); }
    void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
    void Start() override { g_calls.push_back(id + ".Start@" + std::to_string(Time::frameCount())); }
    // Counted but not logged, so the expected logs do not depend on how many fixed steps a frame
    // happens to run.
    void FixedUpdate() override { ++fixedUpdates; }
    void Update() override {
        ++updates;
        g_calls.push_back(id + ".Update@" + std::to_string(Time::frameCount()));
        // Marks the object in the middle of its own Update, while the engine is still going
        // through the behaviours of this frame.
        if (destroySelfInUpdate) Destroy(gameObject());
    }
    void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
    int updates = 0;
    int fixedUpdates = 0;
};

// Creates a second recorder from its own Update, to check Start timing for late arrivals.
class Spawner : public Behaviour {
public:
    Recorder* spawned = nullptr;
    void Update() override {
        // Without this guard each later frame would spawn another recorder and its lines would mix
        // into the expected log.
        if (spawned) return;
        GameObject* o = Engine::Current().CreateGameObject("late");
        g_nextId = "late";
        spawned = o->AddComponent<Recorder>();
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        g_nextId = "r";
    }
    template <typename T = Recorder>
    T* Add(GameObject* o, const std::string& id) {
        g_nextId = id;
        return o->AddComponent<T>();
    }
    Engine eng;
    // Leaves the log empty. Tests also call it without using the result, to throw away the lines
    // that setting up produced.
    std::vector<std::string> Take() { return std::exchange(g_calls, {}); }
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, CreationRunsAwakeAndEnablePerComponentThenStartBeforeFirstUpdate) {
    GameObject* o = eng.CreateGameObject("o");
    Add(o, "a");
    Add(o, "b");
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    eng.Frame(0.02f);
    EXPECT_EQ(Take(), (Calls{"a.Start@1", "b.Start@1", "a.Update@1", "b.Update@1", "a.LateUpdate", "b.LateUpdate"}));
    eng.Frame(0.02f);
    EXPECT_EQ(Take(), (Calls{"a.Update@2", "b.Update@2", "a.LateUpdate", "b.LateUpdate"}));
}

// The recorder is created in frame 1 while updates are running. It gets Awake and OnEnable at
// once, but no Start, Update or LateUpdate until frame 2, and frame 3 shows that Start is not
// repeated.
TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrameOnce) {
    auto* s = eng.CreateGameObject("spawner")->AddComponent<Spawner>();
    eng.Frame(0.02f);
    ASSERT_NE(s->spawned, nullptr);
    EXPECT_EQ(Take(), (Calls{"late.Awake", "late.OnEnable"}));
    eng.Frame(0.02f);
    eng.Frame(0.02f);
    EXPECT_EQ(Take(), (Calls{"late.Start@2", "late.Update@2", "late.LateUpdate", "late.Update@3", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyKeepsObjectUntilEndOfFrame) {
    GameObject* o = eng.CreateGameObject("victim");
    auto* r = o->AddComponent<Recorder>();
    r->destroySelfInUpdate = true;
    Take();
    Ref<GameObject> ref(o);
    Ref<Recorder> rref(r);
    eng.Frame(0.02f);
    // Update marked it; LateUpdate of the same frame still ran, then the end of the frame removed it.
    EXPECT_EQ(Take(), (Calls{"r.Start@1", "r.Update@1", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(rref);
    // A reference whose object has died tests false, yet it still differs from one that was never
    // set.
    EXPECT_FALSE(ref.IsUnset());
    EXPECT_EQ(eng.Find("victim"), nullptr);
}

// Only the parent is marked, and before the frame begins. The child still goes through a full
// frame, including its first Start, and is then taken down with the parent.
TEST_F(LifecycleTest, DestroyingParentDestroysChildren) {
    GameObject* parent = eng.CreateGameObject("parent");
    GameObject* child = eng.CreateGameObject("child", parent->transform());
    Add(child, "child");
    Take();
    Ref<GameObject> childRef(child);
    Destroy(parent);
    EXPECT_TRUE(childRef);  // still there until the end of the frame
    eng.Frame(0.02f);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(Take(), (Calls{"child.Start@1", "child.Update@1", "child.LateUpdate", "child.OnDisable", "child.OnDestroy"}));
}

TEST_F(LifecycleTest, DelayedDestroyUsesScaledTime) {
    GameObject* o = eng.CreateGameObject("o");
    Ref<GameObject> ref(o);
    Destroy(o, 0.5f);
    // Stops at 0.45 of the 0.5 seconds, so the object must still be there; the next 0.1 takes the
    // total to 0.55, past the delay.
    eng.RunFor(0.45f);
    EXPECT_TRUE(ref);
    eng.RunFor(0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, SetActiveFollowsHierarchyAndDefersAwakeOfInactiveObjects) {
    GameObject* parent = eng.CreateGameObject("parent");
    GameObject* child = eng.CreateGameObject("child", parent->transform());
    child->SetActive(false);
    Add(child, "c");
    EXPECT_TRUE(Take().empty()) << "an inactive object gets Awake only when first activated";
    child->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"c.Awake", "c.OnEnable"}));
    parent->SetActive(false);
    // The child's own flag stays on while the parent's is off, which is why switching the parent
    // back on is enough to enable the child again.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(Take(), (Calls{"c.OnDisable"}));
    eng.Frame(0.02f);
    EXPECT_TRUE(Take().empty()) << "no Start or Update while inactive";
    parent->SetActive(true);
    eng.Frame(0.02f);
    // Frame 1 went by while the child was inactive, so Start comes in frame 2. Awake is not in the
    // list because it ran at the first activation and does not run again.
    EXPECT_EQ(Take(), (Calls{"c.OnEnable", "c.Start@2", "c.Update@2", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledBehaviourGetsAwakeButNoEnableOrUpdate) {
    GameObject* o = eng.CreateGameObject("o");
    auto* r = o->AddComponent<Recorder>();
    Take();
    r->SetEnabled(false);
    EXPECT_EQ(Take(), (Calls{"r.OnDisable"}));
    eng.Frame(0.02f);
    EXPECT_EQ(r->updates, 0);
    r->SetEnabled(true);
    eng.Frame(0.02f);
    // Start was held back while the behaviour was disabled: frame 1 passed without it, and it runs
    // in the first enabled frame, just before Update.
    EXPECT_EQ(Take(), (Calls{"r.OnEnable", "r.Start@2", "r.Update@2", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    auto* r = eng.CreateGameObject("o")->AddComponent<Recorder>();
    eng.Frame(0.02f);  // Start happens after this frame's fixed steps
    r->fixedUpdates = 0;
    eng.RunFor(1.0f, 0.01f);
    // One second in frames of 0.01 gives 50 steps, so a fixed step is 0.02 seconds of scaled time.
    // At half scale the same second holds 0.5 scaled seconds and 25 steps, and at scale 0 none.
    EXPECT_EQ(r->fixedUpdates, 50);
    Time::SetTimeScale(0.5f);
    r->fixedUpdates = 0;
    eng.RunFor(1.0f, 0.01f);
    EXPECT_EQ(r->fixedUpdates, 25);
    Time::SetTimeScale(0);
    r->fixedUpdates = 0;
    eng.RunFor(1.0f, 0.01f);
    EXPECT_EQ(r->fixedUpdates, 0);
}

TEST_F(LifecycleTest, DestroyedComponentLeavesAtEndOfFrame) {
    GameObject* o = eng.CreateGameObject("o");
    auto* r = o->AddComponent<Recorder>();
    Take();
    Destroy(r);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr) << "a component marked for destroy is no longer found";
    eng.Frame(0.02f);
    EXPECT_EQ(Take(), (Calls{"r.Start@1", "r.Update@1", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}))
        << "a marked component keeps its callbacks until the end of the frame";
    // The object outlives its component and keeps the one it had before the recorder was added.
    EXPECT_EQ(o->components().size(), 1u);
}

TEST_F(LifecycleTest, TransformWorldValuesFollowParent) {
    GameObject* parent = eng.CreateGameObject("p");
    parent->transform()->SetPosition({2, 1, 0});
    parent->transform()->SetLocalEulerAngles({0, 0, 90});
    parent->transform()->SetLocalScale({2, 2, 1});
    GameObject* child = eng.CreateGameObject("c", parent->transform());
    child->transform()->SetLocalPosition({1, 0, 0});
    Vector3 p = child->transform()->position();
    // The child's local (1, 0) is scaled by the parent to (2, 0), turned by 90 degrees to (0, 2)
    // and moved by (2, 1), which gives (2, 3). The tolerance allows for rounding in the rotation.
    EXPECT_NEAR(p.x, 2, 1e-5);
    EXPECT_NEAR(p.y, 3, 1e-5);
    uint32_t stamp = child->transform()->changeStamp();
    // The flag makes the move follow the world axes: x goes from 2 to 3. Along the parent's own
    // turned x axis it would have changed y instead.
    parent->transform()->Translate({1, 0, 0}, true);
    EXPECT_NE(child->transform()->changeStamp(), stamp) << "a parent's move reaches the child's stamp";
    // Detaching with the flag set keeps the world values, so the child stays at (3, 3) and takes
    // over the parent's scale of 2 as its own.
    child->transform()->SetParent(nullptr, true);
    p = child->transform()->position();
    EXPECT_NEAR(p.x, 3, 1e-5);
    EXPECT_NEAR(p.y, 3, 1e-5);
    EXPECT_NEAR(child->transform()->lossyScale().x, 2, 1e-5);
    Vector3 back = parent->transform()->InverseTransformPoint(parent->transform()->TransformPoint({0.5f, -1, 0}));
    EXPECT_NEAR(back.x, 0.5f, 1e-5);
    EXPECT_NEAR(back.y, -1, 1e-5);
}

}  // namespace

namespace {

// Inherits Update and LateUpdate from the recorder but tells the engine not to call them, so a log
// line from either would show that the answer was ignored.
class Silent : public Recorder {
public:
    bool UsesFrameCallbacks() const override { return false; }
};

TEST_F(LifecycleTest, BehavioursWithoutFrameCallbacksStillGetLifecycleCalls) {
    GameObject* o = eng.CreateGameObject("o");
    auto* s = Add<Silent>(o, "s");
    eng.Frame(0.02f);
    EXPECT_EQ(s->updates, 0);
    EXPECT_EQ(Take(), (Calls{"s.Awake", "s.OnEnable", "s.Start@1"}));
    o->SetActive(false);
    EXPECT_EQ(Take(), (Calls{"s.OnDisable"}));
}

TEST_F(LifecycleTest, ManyCreatedAndDestroyedKeepUpdatingTheRest) {
    GameObject* keep = eng.CreateGameObject("keep");
    auto* k = keep->AddComponent<Recorder>();
    // The objects are marked before the first frame and removed together at its end, so the second
    // frame runs on lists that have just shrunk. Exactly 2 updates show that the survivor was
    // neither skipped nor called twice.
    for (int i = 0; i < 50; ++i) Destroy(eng.CreateGameObject("tmp")->AddComponent<Recorder>()->gameObject());
    eng.Frame(0.02f);
    eng.Frame(0.02f);
    EXPECT_EQ(k->updates, 2);
    EXPECT_EQ(eng.Objects().size(), 1u);
}

}  // namespace

namespace {

// Behaviours that define only some of the frame callbacks (or inherit them): the engine calls each
// callback only on the classes that define it, and must not lose any of those calls or their order.
class TakesUpdate : public Behaviour {
public:
    std::string id = g_nextId;
    void Update() override { g_calls.push_back(id + ".Update"); }
};
class TakesFixedUpdate : public Behaviour {
public:
    std::string id = g_nextId;
    void FixedUpdate() override { g_calls.push_back(id + ".FixedUpdate"); }
};
class TakesLateUpdate : public Behaviour {
public:
    std::string id = g_nextId;
    void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
};
// Takes Update from its base and adds LateUpdate, so it must be called for both, although only one
// is defined in the class itself.
class InheritsUpdate : public TakesUpdate {
public:
    void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
};
class TakesNoFrameCallback : public Behaviour {
public:
    std::string id = g_nextId;
    void Start() override { g_calls.push_back(id + ".Start"); }
};

TEST_F(LifecycleTest, EachFrameCallbackReachesTheBehavioursThatDefineItInCreationOrder) {
    GameObject* o = eng.CreateGameObject("o");
    Add<TakesLateUpdate>(o, "late");
    Add<TakesUpdate>(o, "update");
    GameObject* p = eng.CreateGameObject("p");
    auto* inherits = Add<InheritsUpdate>(p, "inherits");
    Add<TakesFixedUpdate>(p, "fixed");
    Add<TakesNoFrameCallback>(p, "none");
    eng.Frame(0.02f);  // nothing has started before this frame's fixed step
    // Starts come before the first Update, so the component created last logs first. The one named
    // late was created before the others but waits for the LateUpdate pass, where it leads.
    EXPECT_EQ(Take(), (Calls{"none.Start", "update.Update", "inherits.Update", "late.LateUpdate",
                             "inherits.LateUpdate"}));
    eng.Frame(0.02f);
    EXPECT_EQ(Take(), (Calls{"fixed.FixedUpdate", "update.Update", "inherits.Update", "late.LateUpdate",
                             "inherits.LateUpdate"}));

    inherits->SetEnabled(false);
    Destroy(o);
    eng.Frame(0.02f);  // o is destroyed at the end of this frame and still hears it
    // The disabled behaviour drops out of both Update and LateUpdate, while the one with the fixed
    // step on the same object goes on.
    EXPECT_EQ(Take(), (Calls{"fixed.FixedUpdate", "update.Update", "late.LateUpdate"}));
    // Added at run time, after the others: last in every list it belongs to.
    Add<InheritsUpdate>(p, "added");
    inherits->SetEnabled(true);
    eng.Frame(0.02f);
    // The behaviour enabled again logs ahead of the added one, although it was enabled after that
    // one was created: its place follows creation, not enabling.
    EXPECT_EQ(Take(), (Calls{"fixed.FixedUpdate", "inherits.Update", "added.Update", "inherits.LateUpdate",
                             "added.LateUpdate"}));
}

}  // namespace
