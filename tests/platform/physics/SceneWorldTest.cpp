// Each scene plays in the physics world as it would in a fresh one: a pile of boxes settles the
// same however many scenes came and went before it, while a persistent body keeps its world.
#include <cstdio>
#include <string>

#include "PhysicsScene.h"

namespace physicstest {
namespace {

class SceneWorldTest : public PhysicsScene {
protected:
    SceneWorldTest() { dir.Write("scenes/Empty.json", R"({"name": "Empty", "objects": []})"); }

    // Boxes dropped in a leaning pile: the order Box2D solves their contacts in shows in where they
    // end up. Their poses to the last bit.
    std::string SettledPile() {
        Ground();
        std::vector<GameObject*> boxes;
        for (int i = 0; i < 12; ++i) {
            GameObject* b = Make("box" + std::to_string(i), {0.37f * static_cast<float>(i % 3) - 0.3f,
                                                            0.6f + 0.55f * static_cast<float>(i)});
            Body(b, RigidbodyType2D::Dynamic);
            Box(b, {0.5f, 0.5f});
            boxes.push_back(b);
        }
        Steps(150);
        std::string poses;
        char word[64];
        for (GameObject* b : boxes) {
            const Vector3 p = b->transform()->position();
            std::snprintf(word, sizeof word, "%a,%a,%a ", p.x, p.y, b->transform()->rotationZ());
            poses += word;
        }
        return poses;
    }

    // A scene that creates and destroys bodies in an order of its own.
    void Clutter() {
        Ground("floor", 8);
        std::vector<GameObject*> balls;
        for (int i = 0; i < 30; ++i) {
            GameObject* b = Make("ball" + std::to_string(i), {0.3f * static_cast<float>(i % 7) - 1, 1.0f + i * 0.2f});
            Body(b, RigidbodyType2D::Dynamic);
            Circle(b, 0.1f);
            balls.push_back(b);
        }
        Steps(20);
        for (int i = 0; i < 30; i += 3) eng.Destroy(balls[static_cast<size_t>(i)]);
        Steps(20);
    }
};

TEST_F(SceneWorldTest, ASceneSettlesAsInAFreshWorldAfterOtherScenes) {
    ASSERT_TRUE(eng.LoadSceneNow("Empty"));
    const std::string alone = SettledPile();

    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(eng.LoadSceneNow("Empty"));
        Clutter();
    }
    ASSERT_TRUE(eng.LoadSceneNow("Empty"));
    EXPECT_EQ(SettledPile(), alone);
}

TEST_F(SceneWorldTest, APersistentBodyKeepsFallingThroughASceneLoad) {
    GameObject* keeper = Make("keeper", {0, 5});
    Body(keeper, RigidbodyType2D::Dynamic);
    Circle(keeper, 0.2f);
    eng.DontDestroyOnLoad(keeper);
    Steps(10);
    const Vector2 speed = keeper->GetComponent<Rigidbody2D>()->velocity();
    ASSERT_LT(speed.y, 0);

    ASSERT_TRUE(eng.LoadSceneNow("Empty"));
    const float before = keeper->transform()->position().y;
    Steps(10);
    EXPECT_EQ(keeper->GetComponent<Rigidbody2D>()->velocity().x, 0);
    EXPECT_LT(keeper->GetComponent<Rigidbody2D>()->velocity().y, speed.y);
    EXPECT_LT(keeper->transform()->position().y, before);
    EXPECT_EQ(world->bodyCount(), 1);
}

}  // namespace
}  // namespace physicstest
