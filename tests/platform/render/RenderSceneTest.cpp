// What a frame looks like: sprites on the background, their order, fades, lines, sliced sprites,
// screenshots, and the backend that draws nothing.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "RenderFixture.h"
#include "platform/engine/Log.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/NullBackend.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Screen.h"

using namespace engine;
using rendertest::ColorNear;

namespace {

// Builds small scenes, runs a frame and samples pixels chosen just inside or just outside the
// expected shapes. Positions are written as offsets from the centre pixel 100, at 100 pixels per
// unit, so they can be checked against the world coordinates above them. Tests that change a scene
// draw again before sampling, and the table-driven ones clear their sprites between cases. The
// last test sets up its own engine, because it needs a different backend from the fixture's.
class RenderSceneTest : public rendertest::RenderFixture {};

TEST_F(RenderSceneTest, ACircleSpriteIsDrawnWhereTheCameraSeesItWithASoftEdge) {
    Sprite("disc", {0, 0}, RED);
    Draw();
    EXPECT_TRUE(ColorNear(Pixel(100, 100), RED));
    // The disc's radius is 0.5 units, or 50 pixels, so 45 is inside and 53 is outside.
    EXPECT_TRUE(ColorNear(Pixel(100 + 45, 100), RED));
    EXPECT_TRUE(ColorNear(Pixel(100, 100 - 45), RED));
    EXPECT_TRUE(ColorNear(Pixel(100 + 53, 100), BLUE));
    EXPECT_TRUE(ColorNear(Pixel(2, 2), BLUE));
    // About 51 pixels from the centre along the diagonal: outside the disc but inside its bounding
    // square, so a sprite filled as a square would fail here.
    EXPECT_TRUE(ColorNear(Pixel(100 + 36, 100 + 36), BLUE));
    // Along the rim some pixels are a blend of the two colours, not a hard step.
    int blended = 0;
    // At 3 pixels above the centre the rim crosses this row near x = 150, in the middle of the
    // scanned range.
    for (int x = 140; x < 160; ++x) {
        const Color c = Pixel(x, 100 + 3);
        if (c.r > 0.1f && c.r < 0.9f) ++blended;
    }
    EXPECT_GE(blended, 1);
}

// Half-white over black is 0x80 where drawn once; brighter means two triangles overlapped. Rounded
// shapes whose arcs meet repeat points, which must not unfold into overlapping slivers.
TEST_F(RenderSceneTest, TranslucentShapesAreBlendedOnce) {
    camera->backgroundColor = Color::black();
    // The four shapes are kept clear of one another, so a doubled pixel can only come from
    // triangles within one shape.
    dir.Write("sprites/gloss.json", R"({"size": [2, 2], "shapes": [
        {"type": "rect", "center": [0, 0.6], "size": [1.65, 0.09], "radius": 0.045, "fill": "#FFFFFF80"},
        {"type": "rect", "center": [0, 0.2], "size": [1.2, 0.4], "radius": 0.2, "rotation": 7, "fill": "#FFFFFF80"},
        {"type": "circle", "center": [-0.5, -0.5], "radius": 0.3, "fill": "#FFFFFF80"},
        {"type": "polygon", "points": [[0, -0.9], [0.6, -0.9], [0.6, -0.2], [0.3, -0.2], [0.3, -0.6], [0, -0.6]],
         "corner": 0.05, "fill": "#FFFFFF80"}]})");
    Sprite("gloss", {0, 0}, Color::white());
    Draw();
    int lit = 0, doubled = 0;
    for (int y = 0; y < rendertest::SIZE; ++y)
        for (int x = 0; x < rendertest::SIZE; ++x) {
            const Color c = Pixel(x, y);
            // One layer gives 128/255, about 0.502, which counts as lit but not doubled; two
            // layers give about 0.75, which counts as both.
            lit += c.r > 0.45f ? 1 : 0;
            doubled += c.r > 0.51f ? 1 : 0;
        }
    // Keeps the check below from passing on an empty picture. The shapes cover roughly 11,700
    // pixels in all.
    EXPECT_GT(lit, 4000);
    EXPECT_EQ(doubled, 0);
}

TEST_F(RenderSceneTest, MovingTheCameraMovesTheDrawing) {
    Sprite("disc", {0, 0}, RED, 0, 0.2f);
    // Moving the camera 0.5 right shifts the picture 50 pixels left. At scale 0.2 the disc's
    // radius is 10 pixels, so it no longer touches the centre.
    camera->transform()->SetPosition({0.5f, 0, -10});
    Draw();
    EXPECT_TRUE(ColorNear(Pixel(50, 100), RED));
    EXPECT_TRUE(ColorNear(Pixel(100, 100), BLUE));
}

TEST_F(RenderSceneTest, HigherSortingOrderIsDrawnOnTopAndTiesGoToTheLaterRenderer) {
    struct Case {
        int firstOrder, secondOrder;
        bool firstOnTop;
    };
    // The third case has equal orders, where the sprite created second wins. The last shows that
    // negative orders compare as numbers: -3 lies above -5.
    for (const Case& c : {Case{1, 0, true}, Case{0, 1, false}, Case{0, 0, false}, Case{-3, -5, true}}) {
        SpriteRenderer* first = Sprite("square", {0, 0}, GREEN, c.firstOrder);
        SpriteRenderer* second = Sprite("square", {0, 0}, RED, c.secondOrder);
        Draw();
        EXPECT_TRUE(ColorNear(Pixel(100, 100), c.firstOnTop ? GREEN : RED))
            << "orders " << c.firstOrder << " and " << c.secondOrder;
        // Sprites left from one case would spoil the next: the green one of order 1 from the first
        // case would hide the red one expected in the third.
        eng->Destroy(first->gameObject());
        eng->Destroy(second->gameObject());
        Draw();
    }
}

TEST_F(RenderSceneTest, FadeKeywordAndAmountMakeASpriteTransparent) {
    camera->backgroundColor = Color::black();
    struct Case {
        bool keyword;
        float amount;
        float expectedGrey;
    };
    // With the keyword on, opacity is 1 minus the amount, held to 0..1: 0.75 leaves 0.25, -0.1
    // leaves 1 and 1.2 leaves 0. With it off, the amount has no effect.
    for (const Case& c : {Case{false, 0.75f, 1.0f}, Case{true, -0.1f, 1.0f}, Case{true, 0.75f, 0.25f},
                          Case{true, 0.5f, 0.5f}, Case{true, 1.2f, 0.0f}}) {
        SpriteRenderer* r = Sprite("square", {0, 0}, Color::white());
        auto m = std::make_shared<Material>("fade");
        m->SetFloat(Material::PropertyToID("_FadeAmount"), c.amount);
        if (c.keyword) m->EnableKeyword("FADE_ON");
        r->SetSharedMaterial(m);
        Draw();
        // White over black shows the remaining opacity directly as a grey level.
        const float g = c.expectedGrey;
        EXPECT_TRUE(ColorNear(Pixel(100, 100), Color(g, g, g), 0.02f)) << c.keyword << " " << c.amount;
        eng->Destroy(r->gameObject());
        Draw();
    }
}

TEST_F(RenderSceneTest, ARenderersOwnMaterialLeavesTheSharedOneAlone) {
    camera->backgroundColor = Color::black();
    auto shared = std::make_shared<Material>("shared");
    SpriteRenderer* left = Sprite("square", {-0.5f, 0}, Color::white());
    SpriteRenderer* right = Sprite("square", {0.5f, 0}, Color::white());
    left->SetSharedMaterial(shared);
    right->SetSharedMaterial(shared);
    // Asking for material() gives this renderer a separate instance, so the edits below must not
    // reach the left sprite, which still uses the shared one.
    Material* own = right->material();
    own->EnableKeyword("FADE_ON");
    own->SetFloat("_FadeAmount", 1.0f);
    Draw();
    EXPECT_NE(own, shared.get());
    EXPECT_FALSE(shared->IsKeywordEnabled("FADE_ON"));
    EXPECT_TRUE(ColorNear(Pixel(50, 100), Color::white()));
    // A full fade removes the right sprite, leaving the background at its centre.
    EXPECT_TRUE(ColorNear(Pixel(150, 100), Color::black()));
}

TEST_F(RenderSceneTest, LineRendererDrawsItsPositionsWithRoundCaps) {
    auto* line = eng->CreateGameObject("line")->AddComponent<LineRenderer>();
    line->SetPositionCount(3);
    // In pixels the line runs from (40, 50) up to (40, 100) and then right to (160, 100).
    line->SetPosition(0, {-0.6f, -0.5f, 0});
    line->SetPosition(1, {-0.6f, 0.0f, 0});
    line->SetPosition(2, {0.6f, 0.0f, 0});
    // 10 pixels wide, so it reaches 5 to either side: an offset of 3 is on the line and 9 is off
    // it.
    line->SetWidth(0.1f, 0.1f);
    line->colorGradient = Gradient::Solid(RED);
    Draw();
    EXPECT_TRUE(ColorNear(Pixel(100, 100), RED));
    EXPECT_TRUE(ColorNear(Pixel(40, 70), RED));
    EXPECT_TRUE(ColorNear(Pixel(100, 100 + 3), RED));
    EXPECT_TRUE(ColorNear(Pixel(100, 100 + 9), BLUE));
    // The round cap reaches past the last position by half the width.
    EXPECT_TRUE(ColorNear(Pixel(160 + 3, 100), RED));
    EXPECT_TRUE(ColorNear(Pixel(160 + 9, 100), BLUE));
    EXPECT_TRUE(ColorNear(Pixel(100, 60), BLUE));

    // The second segment now slopes from (40, 100) to (160, 160), with its midpoint at (100, 130).
    // The next frame must use the new position, not geometry kept from the last one.
    line->SetPosition(2, {0.6f, 0.6f, 0});
    Draw();
    EXPECT_TRUE(ColorNear(Pixel(100, 100), BLUE));
    EXPECT_TRUE(ColorNear(Pixel(100, 130), RED));

    // Pixel (40, 70) lies on the first segment, which has not moved, so it turns blue only because
    // the renderer is disabled.
    line->SetEnabled(false);
    Draw();
    EXPECT_TRUE(ColorNear(Pixel(40, 70), BLUE));
}

// Every pixel well inside a thick line is the line's colour: no specks where caps, joins and
// segments meet.
TEST_F(RenderSceneTest, ThickLinesHaveNoCracks) {
    auto* line = eng->CreateGameObject("line")->AddComponent<LineRenderer>();
    // Sharp turns make the joins hard, and the fourth and fifth points are about 5 pixels apart,
    // far less than the 23-pixel width, so neighbouring joins overlap.
    const Vector3 pts[] = {{-0.8f, -0.6f, 0}, {-0.5f, 0.5f, 0}, {-0.2f, -0.4f, 0}, {0.1f, 0.6f, 0},
                           {0.15f, 0.62f, 0}, {0.5f, -0.5f, 0}, {0.7f, 0.3f, 0}};
    line->SetPositions(pts);
    line->SetWidth(0.23f, 0.23f);
    line->colorGradient = Gradient::Solid(RED);
    Draw();
    // Distance in pixels from p to the nearest segment. p is projected onto each segment and t is
    // clamped to its ends, so points beyond an end measure to the end itself. The 1e-6 floor
    // avoids dividing by zero on a segment without length.
    auto distance = [&](Vector2 p) {
        float best = 1e9f;
        for (size_t i = 0; i + 1 < std::size(pts); ++i) {
            const Vector2 a = Vector2(pts[i]) * 100 + Vector2(100, 100),
                          b = Vector2(pts[i + 1]) * 100 + Vector2(100, 100);
            const Vector2 ab = b - a;
            const float t = Mathf::Clamp01(Vector2::Dot(p - a, ab) / std::max(1e-6f, ab.sqrMagnitude()));
            best = std::min(best, Vector2::Distance(p, a + ab * t));
        }
        return best;
    };
    int checked = 0, specks = 0;
    // Samples pixel centres, hence the added 0.5. Half the width is 11.5 pixels; taking off 1.5
    // leaves the soft edge out of the check.
    for (int y = 0; y < rendertest::SIZE; ++y)
        for (int x = 0; x < rendertest::SIZE; ++x)
            if (distance({x + 0.5f, y + 0.5f}) < 11.5f - 1.5f) {
                ++checked;
                if (!ColorNear(Pixel(x, y), RED)) ++specks;
            }
    // Proves that the scan found the line's interior, so that zero specks means something.
    EXPECT_GT(checked, 3000);
    EXPECT_EQ(specks, 0);
}

TEST_F(RenderSceneTest, LoopClosesTheLineWithAJoin) {
    auto* line = eng->CreateGameObject("line")->AddComponent<LineRenderer>();
    // Three sides of a square with corners at pixels 50 and 150. The left side is missing until
    // loop joins the last point to the first.
    const Vector3 pts[] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    line->SetPositions(pts);
    line->SetWidth(0.1f, 0.1f);
    line->colorGradient = Gradient::Solid(RED);
    Draw();
    EXPECT_TRUE(ColorNear(Pixel(50, 80), BLUE));
    line->loop = true;
    Draw();
    EXPECT_TRUE(ColorNear(Pixel(50, 80), RED));
    // The seam's outer corner is rounded like the others, not capped twice.
    EXPECT_TRUE(ColorNear(Pixel(50 - 3, 50 - 3), RED));
    // Closing the loop must not fill the inside.
    EXPECT_TRUE(ColorNear(Pixel(100, 100), BLUE));
}

TEST_F(RenderSceneTest, LineWidthAndColourFollowTheLength) {
    auto* line = eng->CreateGameObject("line")->AddComponent<LineRenderer>();
    const Vector3 pts[] = {{-0.8f, 0, 0}, {0.8f, 0, 0}};
    line->SetPositions(pts);
    // The width grows from 2 to 30 pixels over a 160-pixel line. Near the start 6 pixels off the
    // axis is well outside; at pixel 174 the half width is about 14, so 12 is inside.
    line->SetWidth(0.02f, 0.3f);
    line->SetColors(RED, GREEN);
    Draw();
    EXPECT_TRUE(ColorNear(Pixel(100 - 78, 100), RED, 0.1f));
    EXPECT_TRUE(ColorNear(Pixel(100 - 78, 100 + 6), BLUE));
    EXPECT_TRUE(ColorNear(Pixel(100 + 78, 100), GREEN, 0.1f));
    // About 3.4% of the length remains here, so the colour is that far from pure green, more than
    // the default tolerance of 0.03 allows.
    EXPECT_TRUE(ColorNear(Pixel(100 + 74, 100 + 12), GREEN, 0.1f));
}

TEST_F(RenderSceneTest, DashedLineLeavesGaps) {
    auto* line = eng->CreateGameObject("line")->AddComponent<LineRenderer>();
    const Vector3 pts[] = {{-0.9f, 0, 0}, {0.0f, 0, 0}, {0.9f, 0, 0}};
    line->SetPositions(pts);
    line->SetWidth(0.06f, 0.06f);
    line->colorGradient = Gradient::Solid(RED);
    line->dashLength = 0.2f;
    line->gapLength = 0.2f;
    Draw();
    // Dashes cover [0, 0.2), [0.4, 0.6) ... from the start at x = -0.9 (pixel 10).
    EXPECT_TRUE(ColorNear(Pixel(10 + 10, 100), RED));
    EXPECT_TRUE(ColorNear(Pixel(10 + 30, 100), BLUE));
    EXPECT_TRUE(ColorNear(Pixel(10 + 50, 100), RED));
    // The pattern is measured along the whole line, across the middle point. It repeats every 40
    // pixels: 110 leaves 30, which is in a gap, and 130 leaves 10, which is in a dash.
    EXPECT_TRUE(ColorNear(Pixel(10 + 110, 100), BLUE));
    EXPECT_TRUE(ColorNear(Pixel(10 + 130, 100), RED));
}

TEST_F(RenderSceneTest, DashesOverManyUnevenSegmentsAndLongLinesFinish) {
    auto* line = eng->CreateGameObject("line")->AddComponent<LineRenderer>();
    // Includes a repeated point, giving a segment of zero length, and a last segment 1800 units
    // long. With a period of 0.43 that one alone holds over 4000 dashes, nearly all off screen.
    // The first Draw has no pixel check; finishing is the point.
    const Vector3 pts[] = {{-4.4f, 1.6f, 0},  {-3.4f, 2.2f, 0},   {-1.6f, 2.3f, 0},
                           {0.4f, 1.0f, 0},   {0.4f, 1.0f, 0},    {0.5f, 0.1f, 0},
                           {-0.9f, -0.3f, 0}, {900.0f, -0.3f, 0}, {-900.0f, 0.2f, 0}};
    line->SetPositions(pts);
    line->dashLength = 0.25f;
    line->gapLength = 0.18f;
    line->colorGradient = Gradient::Solid(RED);
    Draw();
    // Without gaps the line must come out solid. Pixel (100, 70) is world (0, -0.3), on the long
    // segment at that height.
    line->gapLength = 0;
    Draw();
    EXPECT_TRUE(ColorNear(Pixel(100, 70), RED));
}

TEST_F(RenderSceneTest, LinePositionsOutsideTheCountAreReportedAndIgnored) {
    auto* line = eng->CreateGameObject("line")->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    LogCapture log;
    line->SetPosition(2, {1, 1, 0});
    line->SetPosition(-1, {1, 1, 0});
    // An index out of range reads as the zero vector and is logged too, which makes the third
    // error counted below.
    EXPECT_EQ(line->GetPosition(5), Vector3());
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_EQ(line->positionCount(), 2);
    line->SetPosition(1, {1, 2, 0});
    // Growing the count keeps the positions already set and fills the new ones with zero.
    line->SetPositionCount(4);
    EXPECT_EQ(line->GetPosition(1), Vector3(1, 2, 0));
    EXPECT_EQ(line->GetPosition(3), Vector3());
}

TEST_F(RenderSceneTest, SlicedSpriteStretchesToItsSizeKeepingItsBorder) {
    // The green strip is exactly as wide as the left border, which makes the border's drawn width
    // visible.
    dir.Write("sprites/block.json", R"({"size": [1, 1], "border": [0.25, 0.25, 0.25, 0.25], "shapes": [
        {"type": "rect", "size": [1, 1], "fill": "#FF0000"},
        {"type": "rect", "center": [-0.375, 0], "size": [0.25, 1], "fill": "#00FF00"}]})");
    SpriteRenderer* r = Sprite("block", {0, 0}, Color::white());
    r->drawMode = SpriteDrawMode::Sliced;
    // 160 x 50 pixels on screen. The height equals the two 0.25 borders together, so nothing is
    // left for the middle row.
    r->size = {1.6f, 0.5f};
    Draw();
    // The left margin stays 0.25 units (25 px) wide; the rest stretches to 1.6 units.
    EXPECT_TRUE(ColorNear(Pixel(100 - 70, 100), GREEN));
    // 30 pixels in from the left edge. Plain scaling would widen the green strip to 40 pixels and
    // make this pixel green.
    EXPECT_TRUE(ColorNear(Pixel(100 - 50, 100), RED));
    EXPECT_TRUE(ColorNear(Pixel(100 + 75, 100), RED));
    EXPECT_TRUE(ColorNear(Pixel(100 + 85, 100), BLUE));
    EXPECT_TRUE(ColorNear(Pixel(100, 100 + 20), RED));
    EXPECT_TRUE(ColorNear(Pixel(100, 100 + 30), BLUE));
}

TEST_F(RenderSceneTest, FlipAndPivotPlaceTheSprite) {
    dir.Write("sprites/half.json", R"({"size": [1, 1], "pivot": [0, 0.5], "shapes": [
        {"type": "rect", "center": [-0.25, 0], "size": [0.5, 1], "fill": "#FF0000"},
        {"type": "rect", "center": [0.25, 0], "size": [0.5, 1], "fill": "#00FF00"}]})");
    SpriteRenderer* r = Sprite("half", {0, 0}, Color::white(), 0, 0.5f);
    Draw();
    // Pivot at the left edge: the picture spans x 0..0.5 (pixels 100..150), red first.
    EXPECT_TRUE(ColorNear(Pixel(110, 100), RED));
    EXPECT_TRUE(ColorNear(Pixel(140, 100), GREEN));
    EXPECT_TRUE(ColorNear(Pixel(90, 100), BLUE));
    // The flip mirrors about the pivot, not the picture's centre, so the sprite moves to pixels
    // 50..100 with red still next to the pivot.
    r->flipX = true;
    Draw();
    EXPECT_TRUE(ColorNear(Pixel(60, 100), GREEN));
    EXPECT_TRUE(ColorNear(Pixel(90, 100), RED));
}

TEST_F(RenderSceneTest, ScreenshotIsAPngOfTheLastFrame) {
    Sprite("disc", {0, 0}, RED);
    Draw();
    const std::string path = dir.File("shot.png");
    ASSERT_TRUE(render->SaveScreenshot(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    // Converted to a known 32-bit layout, so the reader below can treat each pixel as one integer
    // whatever format the PNG loaded as.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    ASSERT_NE(argb, nullptr);
    EXPECT_EQ(argb->w, rendertest::SIZE);
    EXPECT_EQ(argb->h, rendertest::SIZE);
    auto at = [&](int x, int yFromTop) {
        // The pitch is in bytes and may include padding, so the row step is pitch / 4 rather than
        // the width. The mask drops alpha.
        return static_cast<const Uint32*>(argb->pixels)[yFromTop * (argb->pitch / 4) + x] & 0xFFFFFFu;
    };
    EXPECT_EQ(at(100, 100), 0xFF0000u);
    EXPECT_EQ(at(3, 3), 0x0000FFu);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(loaded);
}

TEST_F(RenderSceneTest, ParticlesAreDrawn) {
    auto* ps = eng->CreateGameObject("fx")->AddComponent<ParticleSystem>();
    // With no speed and no emission radius the particles stay at the origin. Equal start colours
    // and a white lifetime gradient leave plain red to look for.
    ps->startSpeed = {0, 0};
    ps->startSize = {0.3f, 0.3f};
    ps->shapeRadius = 0;
    ps->startColor = ps->startColor2 = RED;
    ps->colorOverLifetime = Gradient::Solid(Color::white());
    Draw();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(ColorNear(Pixel(100, 100), RED));
}

TEST_F(RenderSceneTest, NothingOnScreenWithoutACameraButTheFrameStillRuns) {
    Sprite("disc", {0, 0}, RED);
    // The fixture's camera pointer must not be used after this.
    eng->Destroy(camera->gameObject());
    Draw();
    Draw();
    // The disc would cover this pixel if a camera were present, so the fallback colour shows that
    // no sprite was drawn.
    EXPECT_TRUE(ColorNear(Pixel(100, 100), RenderModule::NO_CAMERA_COLOR));
}

TEST(NullBackendTest, RunsFramesWithRenderersAndKeepsTheScreenSize) {
    Engine eng;
    RegisterEngineTypes();
    RegisterRenderTypes();
    auto null = std::make_unique<NullBackend>(1080, 1920);
    NullBackend* backend = null.get();
    RenderModule* render = InstallRender(eng, std::move(null));
    auto* cam = eng.CreateGameObject("cam")->AddComponent<Camera>();
    cam->orthographicSize = 9.6f;
    auto* sprite = eng.CreateGameObject("s")->AddComponent<SpriteRenderer>();
    sprite->sprite = "character";
    auto* line = eng.CreateGameObject("l")->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    auto* fx = eng.CreateGameObject("fx")->AddComponent<ParticleSystem>();
    fx->gravityModifier = 1;
    // Half a second of simulated time. Particles must still be emitted, as the count at the end
    // checks, although nothing is painted.
    for (int i = 0; i < 30; ++i) eng.Frame(1.0f / 60.0f);
    EXPECT_EQ(backend->framesBegun(), 30);
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    EXPECT_FALSE(render->SaveScreenshot("/nonexistent/never.png"));
    EXPECT_GT(fx->particleCount(), 0);
}

}  // namespace
