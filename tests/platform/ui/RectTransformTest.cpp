// Canvas scaling and rect transform layout: where elements land on screens of other sizes.
#include "UiFixture.h"
#include "platform/engine/ProjectSettings.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

namespace {

// Builds canvases and elements through the fixture, changes their layout properties and compares
// the screen rectangles they report with ones worked out by hand. Rectangles are read straight
// from the elements, so a change has to show in the next query without a frame in between. Screen
// coordinates start at the bottom left with y upwards, and an element's place follows from its
// parent's rectangle, its anchors and pivot, and the canvas scale. The label names the case when a
// side is more than a hundredth of a pixel out.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& label) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << label;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << label;
    EXPECT_NEAR(actual.width, expected.width, 0.01f) << label;
    EXPECT_NEAR(actual.height, expected.height, 0.01f) << label;
}

class RectTransformTest : public uitest::UiFixture {};

TEST_F(RectTransformTest, CanvasScalesTheReferenceLayoutToTheScreen) {
    struct Case {
        int width, height;
        float match;
        float expectedScale;
    };
    // Matching width gives width / 1080 and matching height gives height / 1920. In between, the
    // two ratios combine as powers, not as a plain average: 720x1920 at 0.5 gives sqrt(0.667 * 1)
    // = 0.816, where an average would give 0.833.
    const Case cases[] = {
        {1080, 1920, 0, 1.0f},
        {540, 960, 0, 0.5f},
        {1440, 2560, 0.5f, 4.0f / 3.0f},
        {1080, 2340, 0, 1.0f},
        {1080, 2340, 1, 2340.0f / 1920.0f},
        {720, 1920, 0.5f, std::sqrt(720.0f / 1080.0f)},
    };
    for (const Case& c : cases) {
        Screen::SetResolution(c.width, c.height);
        const std::string label =
            std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match);
        Canvas* canvas = MakeCanvas("Canvas", 0, c.match);
        const float s = canvas->scaleFactor();
        EXPECT_NEAR(s, c.expectedScale, 1e-4f) << label;
        const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);

        RectTransform* centred = Element("centred", canvas->transform(), {100, -50}, {400, 200});
        // At 540x960 the scale is 0.5, so the left edge is 270 + (100 - 200) * 0.5 = 220 and the
        // bottom is 480 - 75 = 405.
        ExpectRect(centred->GetScreenRect(),
                   {w / 2 + (100 - 200) * s, h / 2 + (-50 - 100) * s, 400 * s, 200 * s}, label);

        RectTransform* corner = Element("corner", canvas->transform(), {20, -20}, {300, 100});
        // With both anchors on one point, sizeDelta is the size itself. The pivot is the top left
        // corner too, so the top edge lies 20 units below the screen's top and the bottom edge
        // 120.
        corner->anchorMin = corner->anchorMax = {0, 1};
        corner->pivot = {0, 1};
        ExpectRect(corner->GetScreenRect(), {20 * s, h - 120 * s, 300 * s, 100 * s}, label);

        RectTransform* inset = Element("inset", canvas->transform(), {}, {-100, -100});
        // Anchors spread over the parent turn sizeDelta into a difference from the parent's size:
        // -100 leaves 50 units free at each side.
        inset->anchorMin = {0, 0};
        inset->anchorMax = {1, 1};
        ExpectRect(inset->GetScreenRect(), {50 * s, 50 * s, w - 100 * s, h - 100 * s}, label);

        RectTransform* bar = Element("bar", canvas->transform(), {0, 40}, {-80, 120});
        bar->anchorMin = {0, 0};
        bar->anchorMax = {1, 0};
        bar->pivot = {0.5f, 0};
        ExpectRect(bar->GetScreenRect(), {40 * s, 40 * s, w - 80 * s, 120 * s}, label);

        eng.Destroy(canvas->gameObject());
        Frame();
    }
}

TEST_F(RectTransformTest, LayoutFollowsEveryChangeToTheScreenTheScalerAndThePivot) {
    // Asked for again after each change, as drawing and pointer queries do every frame.
    Screen::SetResolution(1080, 1920);
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* box = Element("box", canvas->transform(), {0, 0}, {200, 100});
    auto* scaler = canvas->gameObject()->GetComponent<CanvasScaler>();
    ExpectRect(box->GetScreenRect(), {440, 910, 200, 100}, "reference screen");
    Screen::SetResolution(540, 960);
    ExpectRect(box->GetScreenRect(), {220, 455, 100, 50}, "half-size screen");
    Screen::SetResolution(540, 1920);
    ExpectRect(box->GetScreenRect(), {220, 935, 100, 50}, "narrow screen, matching width");
    // The scale goes from 540 / 1080 = 0.5 to 1920 / 1920 = 1, which moves the left edge from 270
    // - 50 to 270 - 100.
    scaler->matchWidthOrHeight = 1;
    ExpectRect(box->GetScreenRect(), {170, 910, 200, 100}, "narrow screen, matching height");
    scaler->uiScaleMode = CanvasScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 2;
    ExpectRect(box->GetScreenRect(), {70, 860, 400, 200}, "constant pixel size 2");
    // Without the scaler the canvas falls back to scale 1 and does not keep the 2 set just before.
    scaler->SetEnabled(false);
    ExpectRect(box->GetScreenRect(), {170, 910, 200, 100}, "scaler off");
    static_cast<RectTransform*>(canvas->transform())->pivot = {0, 0};
    ExpectRect(box->GetScreenRect(), {170, 910, 200, 100}, "pivot moved (the canvas still covers the screen)");
    Screen::SetResolution(1080, 1920);
    ExpectRect(box->GetScreenRect(), {440, 910, 200, 100}, "back on the reference screen");
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsRectScaleAndRotation) {
    Screen::SetResolution(1080, 1920);
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* panel = Element("panel", canvas->transform(), {0, 0}, {600, 400});
    RectTransform* child = Element("child", panel, {0, 0}, {100, 50});
    child->anchorMin = child->anchorMax = {1, 1};
    child->pivot = {1, 1};
    ExpectRect(child->GetScreenRect(), {540 + 300 - 100, 960 + 200 - 50, 100, 50}, "corner of the panel");
    EXPECT_NEAR(child->rect().width, 100, 1e-4f);

    panel->SetLocalScale({0.5f, 0.5f, 1});
    // The panel's right edge comes in from 840 to 690 and its top from 1160 to 1060. The child
    // stays in that corner at half its size.
    ExpectRect(child->GetScreenRect(), {540 + 150 - 50, 960 + 100 - 25, 50, 25},
               "scaled about the panel's pivot");
    panel->SetLocalScale({1, 1, 1});
    panel->SetLocalEulerAngles({0, 0, 90});
    Vector2 corners[4];
    child->GetWorldCorners(corners);
    // Turned a quarter left about the panel's centre: the child's top right is now at the top left.
    EXPECT_NEAR(corners[2].x, 540 - 200, 0.01f);
    EXPECT_NEAR(corners[2].y, 960 + 300, 0.01f);
    // The turned child covers x 340 to 390 and y 1160 to 1260. The second point lies where the
    // child was before the turn, so a test against the unrotated rectangle would accept it.
    EXPECT_TRUE(child->ContainsScreenPoint({540 - 200 + 10, 960 + 300 - 50}));
    EXPECT_FALSE(child->ContainsScreenPoint({540 + 300 - 10, 960 + 200 - 10}));
}

TEST_F(RectTransformTest, UiObjectsGoOnTheUiLayer) {
    const int ui = ProjectSettings::Get().NameToLayer("UI");
    RectTransform* made = RectTransform::Create("made");
    EXPECT_EQ(made->gameObject()->layer(), ui);
    EXPECT_EQ(made->canvas(), nullptr);
    Canvas* canvas = MakeCanvas("Canvas");
    // The parent is a plain element without a canvas, so the search has to go on up the hierarchy.
    RectTransform* inner = Element("inner", Element("outer", canvas->transform(), {}, {10, 10}), {}, {5, 5});
    EXPECT_EQ(inner->canvas(), canvas);
}

TEST_F(RectTransformTest, VisualScaleChangesDrawingNotLayout) {
    Screen::SetResolution(1080, 1920);
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* e = Element("e", canvas->transform(), {}, {200, 200});
    e->visualScale = 0.5f;
    ExpectRect(e->GetScreenRect(), {440, 860, 200, 200}, "layout");
    // Passing true asks for the layout with visualScale applied: local x 100 lands at 540 + 100 *
    // 0.5 = 590, not at 640.
    const RectTransform::Layout drawn = e->ComputeLayout(true);
    EXPECT_NEAR(drawn.toScreen.Apply({100, 100}).x, 540 + 50, 0.01f);
}

}  // namespace
