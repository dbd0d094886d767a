// What canvases draw: images, fills, rounded corners, text, button feedback and canvas order.
#include "UiFixture.h"
#include "platform/render/TextCache.h"
#include "platform/ui/CanvasGroup.h"

using namespace engine;
using uitest::ColorNear;

namespace {

// Draws small scenes offscreen and samples single pixels at points chosen just inside or outside
// the edge that matters. A test sets up images or text on the shared canvas, calls Frame to draw
// them, and then reads colours, since a property change shows in the pixels after the next frame.
// Saturated red and green keep the elements apart from each other and from the background. The
// text tests scan the whole screen and also watch the text cache's render count.
constexpr Color RED{1, 0, 0, 1};
constexpr Color GREEN{0, 1, 0, 1};
// No test here makes a camera, so this is the colour expected wherever the UI draws nothing.
const Color BACKGROUND = RenderModule::NO_CAMERA_COLOR;

class UiRenderTest : public uitest::UiFixture {
protected:
    // The base class is constructed before this initialiser runs, so the engine and its types are
    // ready for MakeCanvas.
    Canvas* canvas = MakeCanvas("Canvas");
    // The cast cuts off the fraction. On the 540 pixel wide screen a pixel spans two canvas units,
    // so samples should keep a few units away from an edge.
    Color At(Vector2 canvasPoint) {
        const Vector2 p = ScreenPoint(canvasPoint);
        return Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
};

TEST_F(UiRenderTest, ImageFillsItsRectangle) {
    Panel("Panel", canvas->transform(), {100, 100}, {400, 200}, RED);
    Frame();
    // The panel covers x -100 to 300 and y 0 to 200. The samples are its centre, a point 10 units
    // inside the bottom left corner, and points 20 units beyond the left and top edges.
    EXPECT_TRUE(ColorNear(At({100, 100}), RED));
    EXPECT_TRUE(ColorNear(At({-90, 10}), RED));
    EXPECT_TRUE(ColorNear(At({-120, 100}), BACKGROUND));
    EXPECT_TRUE(ColorNear(At({100, 220}), BACKGROUND));
}

TEST_F(UiRenderTest, FilledImagesShowOnlyTheirPart) {
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        Vector2 shown, hidden;
    };
    // The square runs from -200 to 200 both ways. Filling 0.25 from the right shows x 100 to 200,
    // so 180 is covered and 0 is not; 0.3 from the bottom shows y -200 to -80.
    const Case cases[] = {
        {FillMethod::Horizontal, Image::ORIGIN_LEFT, 0.5f, {-100, 0}, {100, 0}},
        {FillMethod::Horizontal, Image::ORIGIN_RIGHT, 0.25f, {180, 0}, {0, 0}},
        {FillMethod::Vertical, Image::ORIGIN_BOTTOM, 0.3f, {0, -150}, {0, 50}},
        {FillMethod::Vertical, Image::ORIGIN_TOP, 0.5f, {0, 100}, {0, -100}},
        // Clockwise from the top: a quarter turn shows the top right quarter only.
        {FillMethod::Radial360, 2, 0.25f, {100, 100}, {-100, 100}},
        {FillMethod::Radial360, 2, 0.25f, {100, 100}, {100, -100}},
        // Three quarters from the bottom, clockwise: all but the bottom right quarter.
        {FillMethod::Radial360, 0, 0.75f, {100, 100}, {100, -100}},
        {FillMethod::Radial360, 0, 0.75f, {-100, -100}, {100, -100}},
    };
    for (const Case& c : cases) {
        Image* image = Panel("Fill", canvas->transform(), {0, 0}, {400, 400}, GREEN);
        image->type = ImageType::Filled;
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->SetFillAmount(c.amount);
        Frame();
        EXPECT_TRUE(ColorNear(At(c.shown), GREEN)) << static_cast<int>(c.method) << " " << c.amount;
        EXPECT_TRUE(ColorNear(At(c.hidden), BACKGROUND)) << static_cast<int>(c.method) << " " << c.amount;
        image->SetFillAmount(0);
        Frame();
        EXPECT_TRUE(ColorNear(At(c.shown), BACKGROUND));
        // A leftover image could cover the next case's hidden point, so it is removed and a frame
        // run first.
        eng.Destroy(image->gameObject());
        Frame();
    }
}

TEST_F(UiRenderTest, RoundedCornersAndOutline) {
    Image* image = Panel("Round", canvas->transform(), {0, 0}, {400, 400}, RED);
    image->cornerRadius = 100;
    image->outlineColor = GREEN;
    image->outlineWidth = 20;
    Frame();
    EXPECT_TRUE(ColorNear(At({0, 0}), RED));
    // The corner's arc is centred on (100, 100). This point is 95 * 1.414 = 134 away, beyond the
    // radius of 100 plus the whole outline width of 20.
    EXPECT_TRUE(ColorNear(At({195, 195}), BACKGROUND));
    EXPECT_TRUE(ColorNear(At({0, 200}), GREEN));
    EXPECT_TRUE(ColorNear(At({200, 0}), GREEN));
}

TEST_F(UiRenderTest, TextDrawsInsideItsRectangleAndColourDoesNotReRender) {
    auto* text =
        Element("Label", canvas->transform(), {0, 0}, {800, 200})->gameObject()->AddComponent<Text>();
    text->text = "Level 12";
    text->fontSize = 120;
    text->color = Color::white();
    Frame();
    TextCache* cache = backend->texts();
    ASSERT_NE(cache, nullptr);
    int inside = 0, outside = 0;
    const Vector2 lo = ScreenPoint({-400, -100}), hi = ScreenPoint({400, 100});
    for (int y = 0; y < Screen::height(); y += 2) {
        for (int x = 0; x < Screen::width(); x += 2) {
            // Bright red marks a pixel as text. The label's rectangle is x 70 to 470 and y 430 to
            // 530 on this screen, and every second pixel each way is enough to find stray glyphs.
            if (Pixel(x, y).r <= 0.5f) continue;
            const bool in = x >= lo.x && x <= hi.x && y >= lo.y && y <= hi.y;
            ++(in ? inside : outside);
        }
    }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);

    const long rendered = cache->renderCount();
    text->color = Color(1, 0.5f, 0, 0.5f);
    // The colour, alpha included, has to be applied while drawing the cached text: five frames add
    // no render, and one changed string adds exactly one.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(cache->renderCount(), rendered);
    text->SetText("Level 13");
    Frame();
    EXPECT_EQ(cache->renderCount(), rendered + 1);
}

TEST_F(UiRenderTest, LongTextShrinksToFitItsRectangle) {
    auto* text = Element("Label", canvas->transform(), {0, 0}, {300, 80})->gameObject()->AddComponent<Text>();
    text->text = "Do you want skip this level by watching a short video ?";
    text->fontSize = 60;
    Frame();
    int outside = 0;
    const Vector2 lo = ScreenPoint({-150, -40}), hi = ScreenPoint({150, 40});
    // Pixels up to one outside the rectangle are let through, which leaves room for softened glyph
    // edges.
    for (int y = 0; y < Screen::height(); ++y)
        for (int x = 0; x < Screen::width(); ++x)
            if (Pixel(x, y).r > 0.5f && (x < lo.x - 1 || x > hi.x + 1 || y < lo.y - 1 || y > hi.y + 1))
                ++outside;
    EXPECT_EQ(outside, 0);
}

TEST_F(UiRenderTest, PressedButtonIsDrawnSmaller) {
    Image* image = Panel("Button", canvas->transform(), {0, 0}, {400, 400}, RED);
    image->gameObject()->AddComponent<Button>();
    Frame();
    EXPECT_TRUE(ColorNear(At({190, 0}), RED));
    events->ProcessPointer(ScreenPoint({0, 0}), true, false, true);
    // The press is held with no release, and ten frames, a sixth of a second, give the button time
    // to shrink. The sample at 190 is 10 units inside the full-size edge, so any scale below 0.95
    // uncovers it.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_TRUE(ColorNear(At({190, 0}), BACKGROUND));
    EXPECT_TRUE(ColorNear(At({0, 0}), RED * Color(0.82f, 0.82f, 0.82f), 0.02f));
}

TEST_F(UiRenderTest, HigherCanvasIsDrawnOnTopAndGroupsFade) {
    Canvas* over = MakeCanvas("Over", 10);
    Panel("Low", canvas->transform(), {0, 0}, {400, 400}, RED);
    Panel("High", over->transform(), {0, 0}, {200, 200}, GREEN);
    Frame();
    EXPECT_TRUE(ColorNear(At({0, 0}), GREEN));
    // At x 150 the point is outside the upper 200 square but inside the lower 400 one, so the
    // lower canvas is shown to be drawn as well.
    EXPECT_TRUE(ColorNear(At({150, 0}), RED));
    over->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Frame();
    // Half green over full red: 0.5 * (0, 1, 0) + 0.5 * (1, 0, 0).
    EXPECT_TRUE(ColorNear(At({0, 0}), Color(0.5f, 0.5f, 0)));
    over->SetEnabled(false);
    Frame();
    EXPECT_TRUE(ColorNear(At({0, 0}), RED));
}

TEST_F(UiRenderTest, SpriteImagesStretchFitOrSlice) {
    Image* stretched = Panel("Stretched", canvas->transform(), {0, 300}, {600, 200});
    stretched->sprite = "square";
    stretched->color = RED;
    Image* fitted = Panel("Fitted", canvas->transform(), {0, -300}, {600, 200});
    fitted->sprite = "square";
    fitted->preserveAspect = true;
    fitted->color = GREEN;
    Frame();
    EXPECT_TRUE(ColorNear(At({280, 300}), RED));
    EXPECT_TRUE(ColorNear(At({0, -300}), GREEN));
    // Kept in proportion, a square picture in a 600 by 200 rectangle is 200 wide and ends at x
    // 100, so 200 is empty. The stretched one still covers x 280.
    EXPECT_TRUE(ColorNear(At({200, -300}), BACKGROUND));
}

}  // namespace
