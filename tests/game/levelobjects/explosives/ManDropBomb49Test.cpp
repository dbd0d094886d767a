// The dropper: carries its bombs to the target when the line is finished and releases the listed
// bodies there, in list order, passing over any that are gone.
#include <gtest/gtest.h>

#include "game/levelobjects/common/HazardScene.h"
#include "game/levelobjects/explosives/ManDropBomb49.h"

namespace hazardtest {
namespace {

// Builds a dropper whose three bombs are its children, so they travel with it until they are
// released. Which bodies it lets go is set by the list of references, not by the hierarchy, and
// the tests vary that list to leave bombs out or lose one on the way.
class ManDropBomb49Test : public HazardScene {
protected:
    // A dropper at (0, 5) carrying bombs A, B and C half a unit below it, heading for (3, 5) over
    // one second and releasing the bodies named in `listed`.
    ManDropBomb49* Dropper(const std::vector<std::string>& listed) {
        Json bombs = Json::array();
        const float xs[] = {-0.5f, 0, 0.5f};
        int i = 0;
        for (const char* name : {"A", "B", "C"}) {
            // Zero gravity scale keeps a released bomb where it was let go, so its position can
            // still be checked some frames later.
            bombs.push_back({{"name", name},
                             {"position", {xs[i++], -0.5f}},
                             {"components",
                              {{{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}, {"gravityScale", 0}},
                               {{"type", "CircleCollider2D"}, {"radius", 0.1f}}}}});
        }
        Json rbs = Json::array();
        // The references are paths through the dropper's name, so they must match the "Dropper"
        // and child names used in this function.
        for (const auto& name : listed) rbs.push_back({{"ref", "Dropper/" + name}});
        Make("Target", {3, 5});
        GameObject* dropper =
            FromData({{"name", "Dropper"},
                      {"position", {0, 5}},
                      {"components", {{{"type", "ManDropBomb49"}, {"rbs", rbs}, {"timeMoving", 1}}}},
                      {"children", bombs}});
        auto* d = dropper->GetComponent<ManDropBomb49>();
        // Set after loading but before any frame runs, so the target is in place when the trip
        // begins.
        d->target = Find("Target")->transform();
        return d;
    }
    // Released means both detached from the dropper and no longer kinematic. A bomb that is gone
    // gives false rather than a null access.
    bool Released(const std::string& name) const {
        GameObject* bomb = Find(name);
        return bomb && !bomb->transform()->parent() && !bomb->GetComponent<Rigidbody2D>()->isKinematic();
    }
};

TEST_F(ManDropBomb49Test, CarriesItsBombsToTheTargetAndReleasesThemThere) {
    ManDropBomb49* dropper = Dropper({"C", "A"});
    Frames(5);
    EXPECT_EQ(dropper->transform()->position(), Vector3(0, 5, 0)) << "waits for the line";
    FinishLine();
    Seconds(0.5f);
    const float x = dropper->transform()->position().x;
    EXPECT_GT(x, 0.1f);
    // The wide bounds ask only that it is under way, so the check does not depend on the easing.
    EXPECT_LT(x, 2.9f);
    EXPECT_FALSE(Released("A"));
    EXPECT_FALSE(Released("C"));

    // Brings the trip to 1.1 s, past the one second of travel. With the dropper at (3, 5), A lies
    // at 3 - 0.5 = 2.5 and C at 3.5, both at height 4.5.
    Seconds(0.6f);
    EXPECT_NEAR(dropper->transform()->position().x, 3, 1e-4);
    EXPECT_TRUE(Released("A"));
    EXPECT_TRUE(Released("C"));
    EXPECT_FALSE(Released("B")) << "not in the list: still carried";
    EXPECT_NEAR(Find("A")->transform()->position().x, 2.5f, 1e-3) << "falls from where the dropper stopped";
    EXPECT_NEAR(Find("C")->transform()->position().x, 3.5f, 1e-3);
    EXPECT_NEAR(Find("C")->transform()->position().y, 4.5f, 1e-3);
}

TEST_F(ManDropBomb49Test, BombGoneOnTheWayIsPassedOverAndTheRestAreReleased) {
    Dropper({"A", "B", "C"});
    FinishLineAfterFirstFrame();
    Seconds(0.5f);
    // B sits in the middle of the list, so releasing C proves that the loop goes on after the
    // missing entry.
    Destroy(Find("B"));
    Seconds(0.6f);
    EXPECT_EQ(Find("B"), nullptr);
    EXPECT_TRUE(Released("A"));
    EXPECT_TRUE(Released("C"));
}

TEST_F(ManDropBomb49Test, EmptyListMovesAndReleasesNothing) {
    ManDropBomb49* dropper = Dropper({});
    FinishLineAfterFirstFrame();
    Seconds(1.1f);
    EXPECT_NEAR(dropper->transform()->position().x, 3, 1e-4);
    for (const char* name : {"A", "B", "C"}) EXPECT_FALSE(Released(name)) << name;
}

}  // namespace
}  // namespace hazardtest
