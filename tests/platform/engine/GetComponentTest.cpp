// Finding components by type: the exact-type look for final classes and the class-tree look for
// the rest answer alike, skipping components marked for destruction.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"

using namespace engine;

namespace {

class Part : public Behaviour {};
class Wheel : public Part {};  // found as a Part too
class Bolt final : public Behaviour {};
class Nut final : public Behaviour {};
class Washer final : public Part {};

TEST(GetComponentTest, FinalAndOpenClassesAreFoundByTheirOwnTypeAndTheirBases) {
    Engine engine;
    GameObject* o = engine.CreateGameObject("machine");
    auto* wheel = o->AddComponent<Wheel>();
    auto* bolt = o->AddComponent<Bolt>();
    auto* nut = o->AddComponent<Nut>();
    auto* washer = o->AddComponent<Washer>();

    EXPECT_EQ(o->GetComponent<Bolt>(), bolt);
    EXPECT_EQ(o->GetComponent<Nut>(), nut);
    EXPECT_EQ(o->GetComponent<Washer>(), washer);
    EXPECT_EQ(o->GetComponent<Wheel>(), wheel);
    EXPECT_EQ(o->GetComponent<Part>(), wheel);
    EXPECT_EQ(o->GetComponents<Part>(), (std::vector<Part*>{wheel, washer}));
    EXPECT_EQ(o->GetComponents<Nut>(), (std::vector<Nut*>{nut}));
    EXPECT_EQ(bolt->GetComponent<Washer>(), washer);

    GameObject* other = engine.CreateGameObject("other");
    EXPECT_EQ(other->GetComponent<Bolt>(), nullptr);
    other->AddComponent<Nut>();
    EXPECT_EQ(other->GetComponent<Bolt>(), nullptr) << "another final class is not this one";

    Destroy(nut);
    EXPECT_EQ(o->GetComponent<Nut>(), nullptr) << "a component marked for destruction is not found";
}

}  // namespace
