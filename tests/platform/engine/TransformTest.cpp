// Transforms keep the cosine and sine of their world rotation between changes. Whatever changes the
// angle, what they give must be what turning by engine::Rotate gives, bit for bit: levels replay
// from the same numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

using namespace engine;

namespace {

// Bit-for-bit float comparison (-0 differs from +0); any NaN stands for any other.
::testing::AssertionResult SameBits(const char* what, Vector3 got, Vector3 want) {
    // Plain == would not do here: it takes -0 for +0, and finds NaN unequal even to itself. The
    // isnan test comes first because two NaNs may carry different bits.
    const auto same = [](float a, float b) {
        return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
    };
    if (same(got.x, want.x) && same(got.y, want.y) && same(got.z, want.z))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << ": got (" << got.x << ", " << got.y << ", " << got.z
                                         << "), want (" << want.x << ", " << want.y << ", " << want.z << ")";
}

// What a transform should give for v: turned first, then offset. z comes from offset alone. With
// the default offset a -0 out of the turn ends as +0, since 0 + -0 is +0, so a transform's
// direction has to come out as +0 there too.
Vector3 Turned(Vector2 v, float degrees, Vector3 offset = {}) {
    const Vector2 r = engine::Rotate(v, degrees);
    return {offset.x + r.x, offset.y + r.y, offset.z};
}

// Every use of the world rotation, checked against engine::Rotate of the angle the transform
// reports now.
void ExpectTurnsBy(const Transform& t, const std::string& when) {
    SCOPED_TRACE(when);
    // Read back from the transform rather than passed in by the caller, so the check holds for a
    // child whose angle comes from its parents.
    const float z = t.eulerAngles().z;
    const Vector3 at = t.position();
    const Vector3 s = t.lossyScale();
    const Vector2 local(0.75f, -1.25f);
    // Scale, then turn, then position: under scale (2, 0.5) the local point (0.75, -1.25) becomes
    // (1.5, -0.625) before it is turned. Another order would give other bits, or another point
    // wherever the scale is uneven.
    EXPECT_TRUE(SameBits("TransformPoint", t.TransformPoint({local.x, local.y, 0}),
                         Turned({local.x * s.x, local.y * s.y}, z, at)));
    // The same steps undone in reverse: position taken off, turned by -z, divided by scale. An
    // axis scaled to 0 has no inverse and must give 0, not infinity or NaN. Passing back.z as the
    // wanted z leaves only x and y compared.
    const Vector2 d = engine::Rotate(Vector2(3.5f - at.x, -2.0f - at.y), -z);
    const Vector3 back = t.InverseTransformPoint({3.5f, -2.0f, at.z});
    EXPECT_TRUE(SameBits("InverseTransformPoint", back,
                         {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, back.z}));
    // Directions take neither position nor scale, and their z, here 2, passes through unturned.
    EXPECT_TRUE(SameBits("TransformDirection", t.TransformDirection({local.x, local.y, 2}),
                         Turned(local, z, {0, 0, 2})));
    EXPECT_TRUE(SameBits("InverseTransformDirection", t.InverseTransformDirection({local.x, local.y, 2}),
                         Turned(local, -z, {0, 0, 2})));
    EXPECT_TRUE(SameBits("right", t.right(), Turned({1, 0}, z)));
    EXPECT_TRUE(SameBits("up", t.up(), Turned({0, 1}, z)));
}

// GoogleTest builds the fixture anew for each test, so each one starts with an engine holding none
// of another test's objects.
class TransformTest : public ::testing::Test {
protected:
    Engine eng;
};

// One parent and child serve all the angles, so each angle replaces one whose cosine and sine have
// already been used; values kept too long would show at the next angle. The child's own angle is
// never set, so it turns only through its parent.
TEST_F(TransformTest, RotationMatchesEngineRotateAtEveryAngle) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float angles[] = {0.0f,    -0.0f,      90.0f, -90.0f, 30.0f, 180.0f,
                            359.99f, 12345.678f, -7e5f, 1e-30f, nan};
    GameObject* parent = eng.CreateGameObject("parent");
    parent->transform()->SetPosition({1.5f, -2.25f, 3});
    parent->transform()->SetLocalScale({2, 0.5f, 1});
    GameObject* child = eng.CreateGameObject("child", parent->transform());
    child->transform()->SetLocalPosition({0.3f, 1.7f, -1});
    for (float a : angles) {
        parent->transform()->SetLocalEulerAngles({0, 0, a});
        ExpectTurnsBy(*parent->transform(), "parent at " + std::to_string(a));
        ExpectTurnsBy(*child->transform(), "child of a parent at " + std::to_string(a));
        const Vector3 pp = parent->transform()->position();
        // Worked from the numbers set above: the local (0.3, 1.7) scaled by (2, 0.5) is (0.6,
        // 0.85), turned by the parent's angle and added to its position. At angle 0 that is about
        // (2.1, -1.4), with z at 3 - 1 = 2.
        EXPECT_TRUE(SameBits("child position", child->transform()->position(),
                             Turned({0.3f * 2, 1.7f * 0.5f}, a, {pp.x, pp.y, pp.z - 1})))
            << a;
    }
}

TEST_F(TransformTest, RotationFollowsEveryWayTheAngleChanges) {
    GameObject* a = eng.CreateGameObject("a");
    a->transform()->SetLocalEulerAngles({0, 0, 40});
    GameObject* b = eng.CreateGameObject("b");
    b->transform()->SetPosition({-3, 1, 0});
    GameObject* t = eng.CreateGameObject("t");
    t->transform()->SetPosition({2, 2, 0});
    Transform* x = t->transform();
    // Uses the rotation before anything has set an angle, so that the first step already has kept
    // values to replace.
    ExpectTurnsBy(*x, "fresh");

    // The steps run in order on the same three transforms, each starting from what the last one
    // left: x goes under a, a under b, then x under b and out to the root. Moving or dropping one
    // changes what the later ones test.
    const struct {
        const char* what;
        void (*change)(Transform* x, Transform* a, Transform* b);
    } steps[] = {
        {"local euler set",
         [](Transform* x, Transform*, Transform*) {
             x->SetLocalEulerAngles({0, 0, 25});
         }},
        {"world euler set",
         [](Transform* x, Transform*, Transform*) {
             x->SetEulerAngles({0, 0, -60});
         }},
        {"rotation z set", [](Transform* x, Transform*, Transform*) { x->SetRotationZ(135); }},
        {"rotated", [](Transform* x, Transform*, Transform*) { x->Rotate(10); }},
        {"moved only",
         [](Transform* x, Transform*, Transform*) {
             x->Translate({1, 0, 0});
         }},
        {"put under a turned parent", [](Transform* x, Transform* a, Transform*) { x->SetParent(a, true); }},
        {"parent turned", [](Transform*, Transform* a, Transform*) { a->Rotate(-75); }},
        {"parent's parent turned",
         [](Transform*, Transform* a, Transform* b) {
             // Neither call touches x, yet its world angle changes through two levels of parents.
             a->SetParent(b, false);
             b->SetLocalEulerAngles({0, 0, 200});
         }},
        {"moved to a parent, local values kept",
         [](Transform* x, Transform*, Transform* b) { x->SetParent(b, false); }},
        {"pose written back",
         [](Transform* x, Transform*, Transform*) {
             x->SetPose2D({4, -1}, -33.5f);
         }},
        {"pose written back, angle kept",
         [](Transform* x, Transform*, Transform*) {
             // Hands back the angle x already reports, so only the position is new; the rotation
             // must still hold afterwards.
             x->SetPose2D({5, 0}, x->rotationZ());
         }},
        {"taken out to the root", [](Transform* x, Transform*, Transform*) { x->SetParent(nullptr, true); }},
        {"back to no rotation", [](Transform* x, Transform*, Transform*) { x->SetRotationZ(0); }},
    };
    // a is checked as well because some steps turn or move it directly, and x may be right while a
    // is not.
    for (const auto& step : steps) {
        step.change(x, a->transform(), b->transform());
        ExpectTurnsBy(*x, step.what);
        ExpectTurnsBy(*a->transform(), std::string(step.what) + " (a)");
    }
}

// The physics write-back sets position and rotation at once: it must leave what the two separate
// setters leave, under parents that turn and scale.
TEST_F(TransformTest, PoseSetAtOnceEqualsPositionThenRotation) {
    const struct {
        float parentAngle;
        Vector3 parentScale;
        Vector3 parentEuler;  // x and y carried for data that sets them
        Vector2 position;
        float degrees;
    } cases[] = {
        {0, {1, 1, 1}, {}, {1, 2}, 0},
        {0, {1, 1, 1}, {}, {1, 2}, 45},
        {37.5f, {2, 0.5f, 1}, {}, {-3.25f, 7.1f}, -190},
        {-120, {-1, 1, 1}, {0.1f, 0.2f, 0}, {0.001f, -0.002f}, 12.3f},
        {90, {3, 3, 1}, {}, {5, 5}, 90 + 37},
    };
    for (const auto& c : cases) {
        GameObject* parent = eng.CreateGameObject("parent");
        parent->transform()->SetPosition({0.5f, -1.5f, 2});
        parent->transform()->SetLocalScale(c.parentScale);
        parent->transform()->SetLocalEulerAngles({c.parentEuler.x, c.parentEuler.y, c.parentAngle});
        // Twins under one parent with the same start: one takes the two setters, the other the
        // single call, so any difference between them comes from the call.
        Transform* twoCalls = eng.CreateGameObject("two", parent->transform())->transform();
        Transform* oneCall = eng.CreateGameObject("one", parent->transform())->transform();
        // The start has a depth and an x angle that the pose does not name, so the comparisons
        // below also show what happens to those.
        for (Transform* t : {twoCalls, oneCall}) {
            t->SetLocalPosition({0.25f, 0.75f, -4});
            t->SetLocalEulerAngles({0.3f, 0, 11});
        }
        // SetPosition takes all three coordinates while the pose has only two, so the current
        // world z, here 2 - 4 = -2, is handed back unchanged.
        const Vector3 cur = twoCalls->position();
        twoCalls->SetPosition({c.position.x, c.position.y, cur.z});
        if (twoCalls->rotationZ() != c.degrees) twoCalls->SetRotationZ(c.degrees);
        const uint32_t before = oneCall->changeStamp();
        oneCall->SetPose2D(c.position, c.degrees);
        SCOPED_TRACE(testing::Message() << "parent at " << c.parentAngle << ", pose " << c.degrees);
        EXPECT_NE(oneCall->changeStamp(), before);
        // Local values are compared as well as world ones, since two different local values can
        // round to the same world value.
        EXPECT_TRUE(SameBits("local position", oneCall->localPosition(), twoCalls->localPosition()));
        EXPECT_TRUE(SameBits("local euler", oneCall->localEulerAngles(), twoCalls->localEulerAngles()));
        EXPECT_TRUE(SameBits("position", oneCall->position(), twoCalls->position()));
        EXPECT_TRUE(SameBits("euler", oneCall->eulerAngles(), twoCalls->eulerAngles()));
        // A transform's own position does not depend on its own rotation, so the comparisons above
        // would not show a cosine and sine left over from the old angle; using them does.
        ExpectTurnsBy(*oneCall, "after the pose");
    }
}

}  // namespace
