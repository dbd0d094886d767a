// Camera selection, conversions between screen and world, and the view shake.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

using namespace engine;

namespace {

// Checks cameras on a live Engine: the mapping between screen and world, the choice of the main
// camera, and a shake that moves only what is drawn. Each test makes its cameras through
// MakeCamera and reads them back directly or through Camera::main. Resolution and time scale are
// set through static calls and not on the fixture's engine, so the tests put them back when they
// are done.
class CameraTest : public ::testing::Test {
protected:
    Engine eng;
    // Without this, a size such as 720 x 1560 from one test would still be set when the next one
    // starts.
    void TearDown() override { Screen::SetResolution(Screen::REFERENCE_WIDTH, Screen::REFERENCE_HEIGHT); }
    Camera* MakeCamera(const std::string& name, const std::string& tag = "Untagged") {
        GameObject* go = eng.CreateGameObject(name);
        go->tag = tag;
        return go->AddComponent<Camera>();
    }
};

void ExpectNear(Vector2 a, Vector2 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

TEST_F(CameraTest, ScreenAndWorldPointsConvertBothWays) {
    struct Case {
        int width, height;
        float size;
        Vector2 position;
        float rotation;
    };
    const Case cases[] = {
        {1080, 1920, 9.6f, {0, 0}, 0},
        {1080, 1920, 5.0f, {3, -2}, 0},
        {720, 1560, 7.22f, {-1.5f, 4}, 0},
        {1080, 1920, 9.6f, {1, 1}, 30},
    };
    for (const Case& c : cases) {
        Screen::SetResolution(c.width, c.height);
        Camera* cam = MakeCamera("cam");
        cam->orthographicSize = c.size;
        cam->transform()->SetPosition(Vector3(c.position.x, c.position.y, -10));
        cam->transform()->SetLocalEulerAngles({0, 0, c.rotation});
        const Vector2 centre(c.width * 0.5f, c.height * 0.5f);
        // Size and rotation both act about the middle of the view, so the centre pixel gives the
        // camera's position in every case.
        ExpectNear(cam->ScreenToWorldPoint(centre), c.position);
        for (Vector2 world : {Vector2(0, 0), Vector2(2.5f, -3.25f), Vector2(-4, 8)}) {
            const Vector3 screen = cam->WorldToScreenPoint(world);
            ExpectNear(cam->ScreenToWorldPoint(screen), world);
        }
        // Rotation would swing the corners away from these simple offsets. For size 5 at 1080 x
        // 1920 the half width is 5 * 1080 / 1920 = 2.8125, so around (3, -2) the lower left corner
        // is (0.1875, -7).
        if (c.rotation == 0) {
            // The screen's height spans twice the orthographic size; width follows the aspect.
            const float halfWidth = c.size * c.width / c.height;
            ExpectNear(cam->ScreenToWorldPoint({0, 0, 0}), c.position - Vector2(halfWidth, c.size));
            ExpectNear(cam->ScreenToWorldPoint(Vector3(c.width, c.height, 0)),
                       c.position + Vector2(halfWidth, c.size));
        }
        eng.Destroy(cam->gameObject());
        eng.Frame(0.01f);
    }
}

TEST_F(CameraTest, ReferenceScreenShowsOneHundredPixelsPerUnit) {
    Screen::SetResolution(1080, 1920);
    Camera* cam = MakeCamera("cam");
    cam->orthographicSize = 9.6f;
    // 1920 pixels cover 2 * 9.6 = 19.2 units, which gives 100 pixels per unit. Pixel x = 640 is
    // 100 to the right of the centre at 540, so it lands on world x = 1.
    EXPECT_FLOAT_EQ(cam->pixelsPerUnit(), 100.0f);
    ExpectNear(cam->ScreenToWorldPoint({640, 960, 0}), {1, 0});
    EXPECT_FLOAT_EQ(cam->ScreenToWorldPoint({0, 0, 0}).z, 0.0f);
    ExpectNear(cam->ViewportToWorldPoint({1, 1, 0}), {5.4f, 9.6f});
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCameraElseTheFirst) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* plain = MakeCamera("plain");
    EXPECT_EQ(Camera::main(), plain);
    Camera* tagged = MakeCamera("tagged", "MainCamera");
    // The tag wins over creation order, since the untagged camera was made first.
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), plain);
    tagged->SetEnabled(true);
    // Switching off the whole object must rule the camera out just as disabling the component did,
    // even though the component is enabled again.
    tagged->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), plain);
    eng.Destroy(plain->gameObject());
    eng.Frame(0.01f);
    // The tagged camera still exists here but its object is inactive, so there is nothing to fall
    // back on.
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, ShakeMovesTheViewNotTheConversionsAndFadesInRealTime) {
    Camera* cam = MakeCamera("cam", "MainCamera");
    eng.Frame(0.01f);
    const Vector3 before = cam->ScreenToWorldPoint({100, 200, 0});
    Camera::ShakeMain(0.3f, 0.5f);
    // With game time frozen, the shake can only run out if it counts real time.
    Time::SetTimeScale(0);
    eng.Frame(0.05f);
    EXPECT_TRUE(cam->isShaking());
    EXPECT_GT(cam->shakeOffset().magnitude(), 0.0f);
    EXPECT_LE(cam->shakeOffset().magnitude(), 0.5f * 1.5f);
    // Inverting the matrix that includes the shake gives the world point drawn under the pixel. It
    // must differ from ScreenToWorldPoint, which ignores the shake so that a position on screen
    // keeps its meaning while the view trembles.
    const Vector2 drawn = cam->WorldToScreenMatrix(true).Inverse().Apply({100, 200});
    EXPECT_GT((drawn - Vector2(before)).magnitude(), 0.0f);
    ExpectNear(cam->ScreenToWorldPoint({100, 200, 0}), before);
    // With the frame above this makes 0.55 s, longer than either number passed to ShakeMain.
    for (int i = 0; i < 10; ++i) eng.Frame(0.05f);
    Time::SetTimeScale(1);
    EXPECT_FALSE(cam->isShaking());
    eng.Frame(0.05f);
    EXPECT_EQ(cam->shakeOffset().magnitude(), 0.0f);
}

}  // namespace
