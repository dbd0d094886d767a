// Contact notifications: which body types and trigger flags meet, one enter and one exit per
// collider pair, run-time changes of type, trigger flag and layer, and objects that leave the
// simulation (destroyed, deactivated, disabled) while touching.
#include <algorithm>

#include "PhysicsScene.h"

using namespace engine;
using namespace physicstest;

namespace {

// None means a collider without any Rigidbody2D, as opposed to Static, which has a body of static
// type.
enum class Kind { Dynamic, Kinematic, Static, None };

// The result becomes part of a gtest parameter name, so it may hold only letters, digits and
// underscores.
const char* Name(Kind k) {
    switch (k) {
        case Kind::Dynamic: return "Dynamic";
        case Kind::Kinematic: return "Kinematic";
        case Kind::Static: return "Static";
        case Kind::None: return "NoBody";
    }
    return "?";
}

struct PairCase {
    Kind a, b;
    bool triggerA, triggerB;
};

class BodyPairTest : public PhysicsScene, public ::testing::WithParamInterface<PairCase> {
protected:
    // The trigger flag goes to the box alone. Kind::None skips the body, and every object gets a
    // listener, so both sides of a pair are logged.
    GameObject* Build(const char* name, Vector2 at, Kind kind, bool trigger) {
        GameObject* o = Make(name, at);
        if (kind != Kind::None)
            Body(o, kind == Kind::Dynamic ? RigidbodyType2D::Dynamic
                                          : kind == Kind::Kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Static);
        Box(o, {1, 1}, trigger);
        Listen(o);
        return o;
    }
};

TEST_P(BodyPairTest, ContactsNeedADynamicBodyAndAreTriggersWhenEitherIs) {
    const PairCase c = GetParam();
    Physics2D::SetGravity({0, 0});
    Build("a", {0, 0}, c.a, c.triggerA);
    // The unit boxes overlap by 0.1: a reaches x = 0.5 and b starts at 0.4. With gravity off,
    // nothing but this overlap can cause an event.
    GameObject* b = Build("b", {0.9f, 0}, c.b, c.triggerB);
    Steps(1);

    // Two bodies of which neither is dynamic get no events at all, not even when one of them is a
    // trigger.
    const bool meet = c.a == Kind::Dynamic || c.b == Kind::Dynamic;
    // One trigger flag is enough to turn the events of both sides into trigger events.
    const std::string kind = c.triggerA || c.triggerB ? "trigger" : "collision";
    using Events = std::vector<std::string>;
    if (meet) EXPECT_EQ(Take(), (Events{"a " + kind + "-enter b", "b " + kind + "-enter a"}));
    else EXPECT_EQ(Take(), Events{});

    // Far beyond the reach of a, so the next step has to end the contact. A pair that never met
    // must stay silent here too.
    b->transform()->SetPosition(Vector2(6, 0));
    Steps(1);
    if (meet) EXPECT_EQ(Take(), (Events{"a " + kind + "-exit b", "b " + kind + "-exit a"}));
    else EXPECT_EQ(Take(), Events{});
}

// Starting j at i gives the 10 unordered pairs of kinds, and t runs through the four flag
// combinations, 40 cases in all. Bit 0 of t is the flag of a and bit 1 that of b, so t = 2 makes
// only b a trigger.
std::vector<PairCase> AllPairs() {
    std::vector<PairCase> cases;
    const Kind kinds[] = {Kind::Dynamic, Kind::Kinematic, Kind::Static, Kind::None};
    for (int i = 0; i < 4; ++i)
        for (int j = i; j < 4; ++j)
            for (int t = 0; t < 4; ++t) cases.push_back({kinds[i], kinds[j], (t & 1) != 0, (t & 2) != 0});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(AllBodyTypes, BodyPairTest, ::testing::ValuesIn(AllPairs()),
                         [](const ::testing::TestParamInfo<PairCase>& info) {
                             // Builds names such as "Dynamic_StaticTrigger" for a dynamic box
                             // against a static trigger. gtest requires them to be unique, which
                             // holds because each case differs in a kind or a flag.
                             const PairCase& c = info.param;
                             return std::string(Name(c.a)) + (c.triggerA ? "Trigger" : "") + "_" + Name(c.b) +
                                    (c.triggerB ? "Trigger" : "");
                         });

using ContactTest = PhysicsScene;
using Events = std::vector<std::string>;

TEST_F(ContactTest, SeveralTouchingFixturesOfOnePairGiveOneEnterAndOneExit) {
    GameObject* line = Make("line", {0, 0});
    auto* edge = line->AddComponent<EdgeCollider2D>();
    edge->SetEdgeRadius(0.1f);
    std::vector<Vector2> pts;
    // Gives 25 points from -3 to 3; the limit lies slightly above 3 so that the last point is
    // included.
    for (float x = -3; x <= 3.01f; x += 0.25f) pts.push_back({x, 0});
    edge->SetPoints(pts);
    Listen(line);
    GameObject* plank = Make("plank", {0, 0.6f});
    Body(plank, RigidbodyType2D::Dynamic);
    Box(plank, {4, 0.5f});
    Listen(plank);
    // The plank spans x from -2 to 2 and comes to rest across many pieces of the edge, yet each
    // side may log a single enter.
    Steps(60);
    EXPECT_EQ(Take(), (Events{"line collision-enter plank", "plank collision-enter line"}));
    // Makes sure the edge really consists of many shapes; with only one, the single enter above
    // would prove nothing.
    EXPECT_GT(edge->shapeCount(), 20);

    plank->transform()->SetPosition(Vector2(0, 5));
    Steps(1);
    EXPECT_EQ(Take(), (Events{"line collision-exit plank", "plank collision-exit line"}));
}

// In a Collision2D the plain members (collider, rigidbody, gameObject, transform) describe the
// other side, and otherCollider and otherRigidbody describe the receiver itself. Both logs are
// checked, since each side gets its own view of the same contact.
TEST_F(ContactTest, CollisionTellsTheReceiverAboutTheOtherSide) {
    GameObject* ground = Ground();
    ContactLog* groundLog = Listen(ground);
    GameObject* ball = Make("ball", {0, 2});
    Rigidbody2D* rb = Body(ball, RigidbodyType2D::Dynamic);
    CircleCollider2D* ballCollider = Circle(ball, 0.25f);
    ContactLog* ballLog = Listen(ball);
    Steps(60);
    ASSERT_EQ(ballLog->collisionEnters, 1);
    const Collision2D& seen = ballLog->lastEnter;
    EXPECT_EQ(seen.collider, ground->GetComponent<Collider2D>());
    EXPECT_EQ(seen.otherCollider, ballCollider);
    // The ground is a collider without a body, so there is no rigidbody to report.
    EXPECT_EQ(seen.rigidbody, nullptr);
    EXPECT_EQ(seen.otherRigidbody, rb);
    EXPECT_EQ(seen.gameObject, ground);
    EXPECT_EQ(seen.transform, ground->transform());
    ASSERT_GE(seen.contactCount, 1);
    EXPECT_NEAR(seen.GetContact(0).point.y, 0, 0.05f);
    EXPECT_NEAR(seen.normal().y, 1, 1e-3f);  // the ball is pushed up
    EXPECT_GT(seen.relativeVelocity.y, 3);    // ground minus falling ball

    // The ground sees the same contact mirrored: the normal and the relative velocity have the
    // opposite sign.
    ASSERT_EQ(groundLog->collisionEnters, 1);
    EXPECT_EQ(groundLog->lastEnter.gameObject, ball);
    EXPECT_EQ(groundLog->lastEnter.rigidbody, rb);
    EXPECT_NEAR(groundLog->lastEnter.normal().y, -1, 1e-3f);
    EXPECT_LT(groundLog->lastEnter.relativeVelocity.y, -3);
}

TEST_F(ContactTest, ChildColliderReportsToItsObjectAndToTheBodyObject) {
    Ground();
    GameObject* cart = Make("cart", {0, 1});
    Rigidbody2D* rb = Body(cart, RigidbodyType2D::Dynamic);
    Listen(cart);
    GameObject* wheel = Make("wheel", {0.5f, 0.6f}, 0, cart->transform());
    CircleCollider2D* wheelCollider = Circle(wheel, 0.2f);
    Listen(wheel);
    Steps(60);
    // The wheel has no body of its own, so its collider belongs to the body of its parent.
    EXPECT_EQ(wheelCollider->attachedRigidbody(), rb);
    EXPECT_EQ(Count("wheel collision-enter ground"), 1);
    // The cart has no collider, yet it hears the contact because its body carries the wheel's.
    EXPECT_EQ(Count("cart collision-enter ground"), 1);
    // Only the wheel holds the cart up, so its centre rests one radius, 0.2, above the ground.
    EXPECT_NEAR(wheel->transform()->position().y, 0.2f, 0.05f);
}

TEST_F(ContactTest, BodyTypeChangesEndOnlyContactsTheNewTypesCannotHave) {
    GameObject* floor = Make("floor", {0, -0.5f});
    Rigidbody2D* floorBody = Body(floor, RigidbodyType2D::Static);
    Box(floor, {10, 1});
    GameObject* box = Make("box", {0, 0.5f});
    Rigidbody2D* boxBody = Body(box, RigidbodyType2D::Dynamic);
    Box(box, {1, 1});
    Listen(box);
    Steps(30);
    EXPECT_EQ(Take(), Events{"box collision-enter floor"});

    floorBody->SetBodyType(RigidbodyType2D::Kinematic);  // still meets the dynamic box
    Steps(5);
    EXPECT_EQ(Take(), Events{});

    // The floor has been kinematic since the change above, so now neither side is dynamic and the
    // contact must end.
    boxBody->SetBodyType(RigidbodyType2D::Kinematic);  // kinematic meets kinematic: no contact
    Steps(1);
    EXPECT_EQ(Take(), Events{"box collision-exit floor"});

    // The box has not left the floor, so one step is enough for the contact to start again.
    boxBody->SetBodyType(RigidbodyType2D::Dynamic);
    Steps(1);
    EXPECT_EQ(Take(), Events{"box collision-enter floor"});
}

TEST_F(ContactTest, TriggerFlagChangeTurnsTheContactIntoATriggerContact) {
    GameObject* ground = Ground();
    Listen(ground);
    GameObject* ball = Make("ball", {0, 0.25f});
    Body(ball, RigidbodyType2D::Dynamic);
    Circle(ball, 0.25f);
    Listen(ball);
    Steps(20);
    EXPECT_EQ(Take(), (Events{"ground collision-enter ball", "ball collision-enter ground"}));

    // The touching pair is not converted silently: both sides first hear the end of the collision,
    // then the start of the trigger contact, within the same step.
    ground->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    Steps(1);
    EXPECT_EQ(Take(), (Events{"ground collision-exit ball", "ball collision-exit ground", "ground trigger-enter ball",
                              "ball trigger-enter ground"}));
    Steps(60);  // falls through the one metre of ground
    EXPECT_EQ(Take(), (Events{"ground trigger-exit ball", "ball trigger-exit ground"}));
    // The ball clears the ground, which ends at y = -1, once its centre is below -1.25.
    EXPECT_LT(ball->transform()->position().y, -1.5f);
}

// The scene shows that GHOST and HAZARD ignore each other while layer 0 and HAZARD meet. A layer
// change has to be applied to a contact that already exists as well as to later ones.
TEST_F(ContactTest, LayersThatIgnoreEachOtherDoNotMeetAndALayerChangeRefilters) {
    GameObject* ground = Make("ground", {0, -0.5f}, HAZARD);
    Box(ground, {10, 1});
    GameObject* ghost = Make("ghost", {-2, 0.3f}, GHOST);
    Body(ghost, RigidbodyType2D::Dynamic);
    Circle(ghost, 0.25f);
    Listen(ghost);
    GameObject* ball = Make("ball", {2, 0.25f});
    Body(ball, RigidbodyType2D::Dynamic);
    Circle(ball, 0.25f);
    Listen(ball);
    Steps(30);
    EXPECT_EQ(Take(), Events{"ball collision-enter ground"});
    // The ghost started above the ground and sank into it without an event.
    EXPECT_LT(ghost->transform()->position().y, -0.5f);

    ball->SetLayer(GHOST);
    Steps(1);
    EXPECT_EQ(Take(), Events{"ball collision-exit ground"});
    Steps(30);
    EXPECT_LT(ball->transform()->position().y, -0.5f);

    // Puts the ghost back with its bottom 0.05 inside the ground and clears the speed gained while
    // falling, so the first step on layer 0 already finds the overlap.
    ghost->transform()->SetPosition(Vector2(-2, 0.2f));
    ghost->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
    ghost->SetLayer(0);
    Steps(1);
    EXPECT_EQ(Take(), Events{"ghost collision-enter ground"});
}

// Destroys its own object at the first contact it hears.
class DestroySelfOnContact : public Behaviour {
public:
    // Destroy() only marks the object; it stays until the end of the frame, so the remaining
    // contacts of the step still reach it.
    void OnCollisionEnter2D(const Collision2D&) override { Destroy(gameObject()); }
};

// Destroys the other object of every contact.
class DestroyOtherOnContact : public Behaviour {
public:
    // The plain collider member is the other side's, so the receiver itself survives.
    void OnCollisionEnter2D(const Collision2D& c) override { Destroy(c.collider->gameObject()); }
};

TEST_F(ContactTest, DestroyedObjectStillHearsItsSameStepContactsAndOthersGetTheExit) {
    Physics2D::SetGravity({0, 0});
    // The inner faces of the boxes are at x = -0.1 and 0.1, so a ball of radius 0.25 at the origin
    // touches both in the first step.
    GameObject* left = Make("left", {-0.6f, 0});
    Box(left, {1, 1});
    Listen(left);
    GameObject* right = Make("right", {0.6f, 0});
    Box(right, {1, 1});
    Listen(right);
    GameObject* ball = Make("ball", {0, 0});
    Body(ball, RigidbodyType2D::Dynamic);
    Circle(ball, 0.25f);
    ball->AddComponent<DestroySelfOnContact>();
    Listen(ball);
    // Watches the ball without relying on the raw pointer, which must not be used once the object
    // is gone.
    Ref<GameObject> ballRef(ball);
    Steps(1);
    EXPECT_FALSE(ballRef);
    auto events = Take();
    EXPECT_EQ(std::count(events.begin(), events.end(), "ball collision-enter left"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "ball collision-enter right"), 1);
    // Four enters, two heard by the ball and one by each box, then two exits. The ball is gone by
    // then and hears no exit.
    ASSERT_EQ(events.size(), 6u);
    // The exits come at the end of the frame, when the ball leaves the world.
    std::vector<std::string> exits(events.begin() + 4, events.end());
    // The order of the two exits is not part of the expectation.
    std::sort(exits.begin(), exits.end());
    EXPECT_EQ(exits, (Events{"left collision-exit ball", "right collision-exit ball"}));
    Steps(5);
    EXPECT_EQ(Take(), Events{});
}

TEST_F(ContactTest, ObjectDestroyedByTheOtherSideStillGetsItsEnter) {
    GameObject* ground = Ground();
    ground->AddComponent<DestroyOtherOnContact>();
    GameObject* ball = Make("ball", {0, 0.25f});
    Body(ball, RigidbodyType2D::Dynamic);
    Circle(ball, 0.25f);
    Listen(ball);
    Listen(ground);
    Steps(1);
    // The ground hears the contact first and marks the ball for destruction, yet the ball's own
    // enter follows. Only the ground is left to hear the exit.
    EXPECT_EQ(Take(), (Events{"ground collision-enter ball", "ball collision-enter ground", "ground collision-exit ball"}));
    EXPECT_EQ(GameObject::Find("ball"), nullptr);
}

TEST_F(ContactTest, DeactivatingAnObjectTakesItsCollidersOutAtOnce) {
    GameObject* ground = Ground();
    Listen(ground);
    GameObject* ball = Make("ball", {0, 0.25f});
    Body(ball, RigidbodyType2D::Dynamic);
    Circle(ball, 0.25f);
    Listen(ball);
    Steps(10);
    Take();

    ball->SetActive(false);
    // No step runs in between: SetActive(false) delivers the exit itself. The ball is inactive by
    // then, so only the ground hears it.
    EXPECT_EQ(Take(), Events{"ground collision-exit ball"});
    // The ray runs down through the place of the ball, whose top would be at 0.5. Hitting the
    // ground shows that queries no longer see the ball.
    RaycastHit2D hit = Physics2D::Raycast({0, 3}, {0, -1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject(), ground);
    Steps(5);
    EXPECT_EQ(Take(), Events{});

    // The contact starts afresh, so both sides get a new enter, but only in the next step.
    ball->SetActive(true);
    Steps(1);
    EXPECT_EQ(Take(), (Events{"ground collision-enter ball", "ball collision-enter ground"}));
}

TEST_F(ContactTest, DeactivatingTheBodyObjectTakesChildCollidersOutToo) {
    GameObject* ground = Ground();
    Listen(ground);
    GameObject* cart = Make("cart", {0, 0.2f});
    Body(cart, RigidbodyType2D::Dynamic);
    GameObject* wheel = Make("wheel", {0, 0.2f}, 0, cart->transform());
    Circle(wheel, 0.2f);
    Steps(10);
    // The event names the object that holds the collider, not the cart that holds the body.
    EXPECT_EQ(Take(), Events{"ground collision-enter wheel"});
    cart->SetActive(false);
    EXPECT_EQ(Take(), Events{"ground collision-exit wheel"});
    // This point was the middle of the wheel; finding nothing shows that the child's collider left
    // along with the cart's body.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0.2f}), nullptr);
}

TEST_F(ContactTest, DisablingAColliderEndsItsContactsForBothSides) {
    GameObject* ground = Ground();
    Listen(ground);
    GameObject* ball = Make("ball", {0, 0.25f});
    Body(ball, RigidbodyType2D::Dynamic);
    CircleCollider2D* c = Circle(ball, 0.25f);
    Listen(ball);
    Steps(10);
    Take();
    c->SetEnabled(false);
    // Unlike after deactivation, the ball is still active here, so it hears its own exit too.
    // Again no step is needed.
    EXPECT_EQ(Take(), (Events{"ground collision-exit ball", "ball collision-exit ground"}));
    Steps(30);
    // The body lives on without a shape and falls through the ground.
    EXPECT_LT(ball->transform()->position().y, -1.0f);
}

TEST_F(ContactTest, DestroyingATouchingColliderComponentIsSafe) {
    GameObject* ground = Ground();
    Listen(ground);
    GameObject* ball = Make("ball", {0, 0.25f});
    Body(ball, RigidbodyType2D::Dynamic);
    CircleCollider2D* c = Circle(ball, 0.25f);
    Steps(10);
    Take();
    // Destroys the component only; the ball and its body remain. Nothing listens on the ball, so
    // the ground's events are the only ones.
    Destroy(c);
    EXPECT_EQ(Take(), Events{});  // only marked until the end of the frame
    Steps(1);
    EXPECT_EQ(Take(), Events{"ground collision-exit ball"});
    Steps(20);
    EXPECT_LT(ball->transform()->position().y, -0.5f);
}

TEST_F(ContactTest, StaticTriggerPlacedOntoASleepingBodyIsNoticed) {
    Ground();
    GameObject* ball = Make("ball", {0, 0.25f});
    Rigidbody2D* rb = Body(ball, RigidbodyType2D::Dynamic);
    Circle(ball, 0.25f);
    Listen(ball);
    Steps(100);
    ASSERT_TRUE(rb->IsSleeping());
    Take();
    // The zone is created out of reach and stepped once, so that it is the later move, not the
    // creation, that has to be noticed.
    GameObject* zone = Make("zone", {5, 5});
    Box(zone, {1, 1}, true);
    Steps(1);
    // Box2D skips contacts in which neither side is both awake and non-static, so the move itself
    // must bring the sleeping ball back into consideration.
    zone->transform()->SetPosition(Vector2(0, 0.25f));
    Steps(1);
    EXPECT_EQ(Take(), Events{"ball trigger-enter zone"});
}

// A shape added to a kinematic body (a line being drawn) wakes the sleeping bodies it is put onto
// and no others, in a small scene and in one with many bodies.
class ShapeOntoSleepersTest : public ContactTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShapeOntoSleepersTest, WakesOnlyTheBodiesItIsPutOnto) {
    // Wide enough for the crowd, which reaches x = 89 with 70 bodies. They stand 1 m apart with a
    // radius of 0.25, so none touches or wakes its neighbour.
    Ground("ground", 200);
    std::vector<Rigidbody2D*> crowd;
    for (int i = 0; i < GetParam(); ++i) {
        GameObject* o = Make("crowd" + std::to_string(i), {20.0f + i, 0.25f});
        crowd.push_back(Body(o, RigidbodyType2D::Dynamic));
        Circle(o, 0.25f);
    }
    GameObject* under = Make("under", {0, 0.25f});
    Rigidbody2D* underBody = Body(under, RigidbodyType2D::Dynamic);
    Circle(under, 0.25f);
    GameObject* aside = Make("aside", {6, 0.25f});
    Rigidbody2D* asideBody = Body(aside, RigidbodyType2D::Dynamic);
    Circle(aside, 0.25f);
    GameObject* pen = Make("pen", {0, 0});
    Body(pen, RigidbodyType2D::Kinematic);
    Steps(100);
    ASSERT_TRUE(underBody->IsSleeping());
    ASSERT_TRUE(asideBody->IsSleeping());
    Take();

    // The dot's lowest point is at y = 0.4 and the top of the body under it at 0.5, so they
    // overlap by 0.1. The nearest other body is 6 m away.
    CircleCollider2D* dot = Circle(pen, 0.2f);
    dot->SetOffset({0, 0.6f});
    Steps(1);
    EXPECT_FALSE(underBody->IsSleeping()) << "the shape lies on it";
    EXPECT_TRUE(asideBody->IsSleeping());
    for (Rigidbody2D* rb : crowd) EXPECT_TRUE(rb->IsSleeping()) << rb->gameObject()->name;
}

INSTANTIATE_TEST_SUITE_P(SceneSizes, ShapeOntoSleepersTest, ::testing::Values(0, 70));

// The dispatcher passes over behaviours that define none of the callback it delivers; these define
// one each, directly, through a base, or arrive after the object is in the world.
class HearsCollisionEnter : public Behaviour {
public:
    void OnCollisionEnter2D(const Collision2D& c) override {
        // The qualification is needed: plain Events means the vector alias declared above, so
        // Events() would fill a temporary and the entry would be lost.
        physicstest::Events().push_back("enter " + c.gameObject->name);
    }
};
class HearsTriggerExit : public Behaviour {
public:
    void OnTriggerExit2D(Collider2D& other) override {
        physicstest::Events().push_back("trigger-exit " + other.gameObject()->name);
    }
};
// Overrides nothing itself, so its callbacks can be found only through the base class.
class InheritedLog : public ContactLog {};

TEST_F(ContactTest, BehavioursDefiningOnlySomeContactCallbacksHearThose) {
    Ground();
    GameObject* ball = Make("ball", {0, 1});
    Body(ball, RigidbodyType2D::Dynamic);
    Circle(ball, 0.25f);
    ball->AddComponent<HearsCollisionEnter>();
    ball->AddComponent<InheritedLog>();
    GameObject* zone = Make("zone", {0, 0.25f});
    Box(zone, {0.5f, 0.5f}, true);
    Steps(60);
    // The zone's top is at y = 0.5, so the falling ball enters it before reaching the ground. For
    // the ground contact the behaviours are called in the order they were added.
    EXPECT_EQ(Take(), (Events{"ball trigger-enter zone", "enter ground", "ball collision-enter ground"}));
    // Added while the ball is already inside the zone; it must still hear the end of that contact.
    ball->AddComponent<HearsTriggerExit>();
    ball->transform()->SetPosition(Vector2(5, 5));
    Steps(1);
    EXPECT_EQ(Take(), (Events{"ball collision-exit ground", "ball trigger-exit zone", "trigger-exit zone"}));
}

}  // namespace
