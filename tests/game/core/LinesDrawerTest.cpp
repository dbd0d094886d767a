// Drawing the level's one line with a scripted finger: which points are accepted, what a finished
// line becomes, and who hears about it.
#include <gtest/gtest.h>

#include <cmath>

#include "CoreSceneTest.h"
#include "game/core/Line.h"
#include "game/core/LinesDrawer.h"
#include "game/core/UITest.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"

namespace {

using namespace coretest;
using engine::GameObject;
using engine::PointerEvent;
using engine::Vector2;

// The line template: body, renderer and edge collider on the root, the preview on a child (a
// reference names the first component of its type on an object).
constexpr const char* LINE_TEMPLATE = R"({"name": "Line", "root": {"name": "Line", "components": [
  {"type": "Rigidbody2D"},
  {"type": "LineRenderer"},
  {"type": "EdgeCollider2D", "points": []},
  {"type": "Line", "lineRenderer": {"ref": "."}, "edgeCollider": {"ref": "."}, "rigidBody": {"ref": "."},
   "cantDraw": ["CantDrawOver"], "lineFalse": {"ref": "Preview"}}],
  "children": [{"name": "Preview", "components": [{"type": "LineRenderer"}]}]}})";

// Two radii follow from this width: each point's collider has half of it, 0.15, and the finger's
// circle against forbidden areas has a third, 0.1.
constexpr float WIDTH = 0.3f;
constexpr float MIN_DISTANCE = 0.1f;

// Counts announcements of finished lines. It joins the event in Start, so it hears nothing until a
// frame has run, and leaves in OnDestroy because the static event outlives the object.
class Listener : public engine::Behaviour {
public:
    int calls = 0;
    void OnLineDone() { ++calls; }
    void Start() override { LinesDrawer::onCompleteDrawing.Subscribe(this, &Listener::OnLineDone); }
    void OnDestroy() override { LinesDrawer::onCompleteDrawing.Unsubscribe(this, &Listener::OnLineDone); }
};

class LinesDrawerTest : public CoreSceneTest {
protected:
    // The components are added first and the drawer's fields filled afterwards, which works
    // because no frame has run yet. The frame at the end starts everything, so each test begins
    // with the listener subscribed.
    LinesDrawerTest() {
        assets.Write("resources/line/Line.json", LINE_TEMPLATE);
        camera = CreateCamera();
        drawer = Create("LinesDrawer")->AddComponent<LinesDrawer>();
        drawer->lineTemplate = engine::TemplateRef("line/Line");
        drawer->cantDrawOverLayer = engine::LayerMask(1u << LAYER_CANT_DRAW_OVER);
        drawer->lineWidth = WIDTH;
        drawer->linePointsMinDistance = MIN_DISTANCE;
        listener = Create("Listener")->AddComponent<Listener>();
        Create("EventSystem")->AddComponent<engine::EventSystem>();
        Create("UITest")->AddComponent<UITest>();
        Frames(1);
    }

    // The finger from now on: these events in world units, through the camera.
    engine::ScriptedPointerSource* UseFinger(std::unique_ptr<engine::ScriptedPointerSource> source) {
        // Scripts are written in world units but the game reads screen positions, so every event
        // passes through this camera. The source keeps the pointer, so the camera must live as
        // long as the source is used.
        source->SetWorldToScreen([cam = camera](Vector2 w) {
            const engine::Vector3 s = cam->WorldToScreenPoint({w.x, w.y, 0});
            return Vector2{s.x, s.y};
        });
        return input->SetSource(std::move(source));
    }
    engine::ScriptedPointerSource* UseFingerEvents(std::vector<PointerEvent> events) {
        return UseFinger(
            std::make_unique<engine::ScriptedPointerSource>(std::move(events), engine::PointerSpace::World));
    }
    // Plays the finger to its end.
    void Play(std::unique_ptr<engine::ScriptedPointerSource> source) {
        auto* active = UseFinger(std::move(source));
        // The guard ends the loop after 2000 frames, so a source that never finishes cannot hang
        // the test.
        for (int guard = 0; guard < 2000 && !active->finished(); ++guard) Frames(1);
        // One more frame lets the game react to the last event, which the source may have
        // delivered in the frame before.
        Frames(1);
    }
    void Draw(const std::vector<Vector2>& points) {
        Play(engine::ScriptedPointerSource::FromWorldPoints(points));
    }
    // One event per entry, on consecutive frames: down at the first, moves, up at the last.
    void Steps(const std::vector<Vector2>& points) {
        std::vector<PointerEvent> events;
        for (size_t i = 0; i < points.size(); ++i) {
            // The first entry is tested before the last, so a list of one point gives only a press
            // without a release. A tap therefore needs the same point twice.
            const auto type = i == 0                   ? PointerEvent::Type::Down
                              : i + 1 == points.size() ? PointerEvent::Type::Up
                                                       : PointerEvent::Type::Move;
            // The index doubles as the frame number, so the finger jumps from entry to entry with
            // nothing in between, unlike Draw.
            events.push_back({type, 0, static_cast<long>(i), points[i]});
        }
        Play(std::make_unique<engine::ScriptedPointerSource>(std::move(events), engine::PointerSpace::World));
    }

    static std::vector<Line*> Lines() { return engine::FindObjectsOfType<Line>(); }
    GameObject* Wall(Vector2 position, Vector2 size) {
        GameObject* o = Create("NoDraw", position, "Untagged", LAYER_CANT_DRAW_OVER);
        o->AddComponent<engine::BoxCollider2D>()->SetSize(size);
        return o;
    }

    engine::Camera* camera = nullptr;
    LinesDrawer* drawer = nullptr;
    Listener* listener = nullptr;
};

TEST_F(LinesDrawerTest, FinishedLineIsASolidFallingBodyAnnouncedOnce) {
    Draw({{-2, 0}, {2, 0}});

    ASSERT_EQ(Lines().size(), 1u);
    Line* line = Lines().front();
    EXPECT_EQ(listener->calls, 1);
    EXPECT_FALSE(drawer->canDraw);
    EXPECT_EQ(drawer->currentLine.Get(), nullptr);
    EXPECT_EQ(line->gameObject()->layer(), LAYER_LINE_DRAWN);
    EXPECT_EQ(line->rigidBody->bodyType(), engine::RigidbodyType2D::Dynamic);
    EXPECT_FALSE(line->lineFalse->enabled());
    EXPECT_EQ(line->transform()->parent(), drawer->transform());

    // The stroke is 4 units long and points are at least 0.1 apart, so 20 points are a modest
    // lower bound.
    ASSERT_GE(line->pointsCount, 20);
    ASSERT_EQ(static_cast<int>(line->points.size()), line->pointsCount);
    EXPECT_NEAR(line->points.front().x, -2, 1e-4);
    for (int i = 1; i < line->pointsCount; ++i)
        EXPECT_GE(Vector2::Distance(line->points[i], line->points[i - 1]), MIN_DISTANCE - 1e-5f) << i;
    // Every accepted point has to show up in three places: one circle collider, one renderer
    // position and one edge point. The loop compares them index by index, so the order must match
    // too.
    const auto circles = line->GetComponents<engine::CircleCollider2D>();
    ASSERT_EQ(static_cast<int>(circles.size()), line->pointsCount);
    ASSERT_EQ(line->lineRenderer->positionCount(), line->pointsCount);
    for (int i = 0; i < line->pointsCount; ++i) {
        EXPECT_FLOAT_EQ(circles[i]->radius(), WIDTH / 2);
        EXPECT_FLOAT_EQ(circles[i]->offset().x, line->points[i].x);
        EXPECT_FLOAT_EQ(line->lineRenderer->GetPosition(i).x, line->points[i].x);
    }
    EXPECT_EQ(line->edgeCollider->points(), line->points);
    EXPECT_FLOAT_EQ(line->edgeCollider->edgeRadius(), WIDTH / 2);
    EXPECT_FLOAT_EQ(line->lineRenderer->startWidth, WIDTH);

    const float before = line->transform()->position().y;
    Frames(FRAMES_PER_SECOND / 2);
    EXPECT_LT(line->transform()->position().y, before - 0.5f);
    // The body has been falling for half a second by now, and the line must not have been
    // announced a second time.
    EXPECT_EQ(listener->calls, 1);
}

TEST_F(LinesDrawerTest, PreviewRunsFromTheLastPointToTheFinger) {
    std::vector<PointerEvent> events{{PointerEvent::Type::Down, 0, 0, Vector2{0, 0}},
                                     {PointerEvent::Type::Move, 0, 1, Vector2{1, 0}},
                                     {PointerEvent::Type::Move, 0, 2, Vector2{1.05f, 0.02f}}};
    UseFingerEvents(std::move(events));
    // Four frames cover the events of frames 0 to 2. There is no release, so the line is still
    // being drawn when it is examined.
    Frames(4);

    Line* line = drawer->currentLine.Get();
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->pointsCount, 2);  // the last move is closer than the minimum distance
    // The preview joins the last accepted point to the finger. The last move is about 0.054 away
    // from (1, 0), too close to become a point, but the preview's far end still follows it.
    EXPECT_NEAR(line->lineFalse->GetPosition(0).x, 1, 1e-4);
    EXPECT_NEAR(line->lineFalse->GetPosition(1).x, 1.05, 1e-4);
    EXPECT_NEAR(line->lineFalse->GetPosition(1).y, 0.02, 1e-4);
    EXPECT_TRUE(line->lineFalse->enabled());
}

// Switched off with the finished line, the preview rests; shown again, it follows the finger from
// the next frame on.
TEST_F(LinesDrawerTest, FinishedLinePreviewRestsUntilShownAgain) {
    Draw({{-2, 0}, {2, 0}});
    Line* line = Lines().front();
    ASSERT_FALSE(line->lineFalse->enabled());
    // Remembers where the preview's end was left, so that the later strokes at y = 3 would show as
    // a difference.
    const engine::Vector3 rest = line->lineFalse->GetPosition(1);
    Steps({{0, 3}, {1, 3}, {1, 3}});
    EXPECT_EQ(line->lineFalse->GetPosition(1).y, rest.y);

    // Switched on by hand: no new line can be drawn here, so the finished line's preview is the
    // only one to watch.
    line->lineFalse->SetEnabled(true);
    std::vector<PointerEvent> events{{PointerEvent::Type::Down, 0, 0, Vector2{0.5f, -2}}};
    UseFingerEvents(std::move(events));
    Frames(1);
    EXPECT_NEAR(line->lineFalse->GetPosition(1).x, 0.5f, 1e-4);
    EXPECT_NEAR(line->lineFalse->GetPosition(1).y, -2, 1e-4);
}

TEST_F(LinesDrawerTest, TapDrawsNothingAndDrawingStaysPossible) {
    // Press and release at one place give at most one point, too few for a line. The line object
    // is dropped, and the one line of the level is not used up.
    Steps({{0, 0}, {0, 0}});
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(drawer->canDraw);
    EXPECT_EQ(listener->calls, 0);

    Draw({{-1, 0}, {1, 0}});
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_EQ(listener->calls, 1);
}

TEST_F(LinesDrawerTest, AfterTheFinishedLinePressesDoNothing) {
    Draw({{-1, 0}, {1, 0}});
    // A second stroke well away from the first line, then a tap: neither may create a line or
    // announce one again.
    Draw({{-1, 3}, {1, 3}});
    Steps({{0, -3}, {0, -3}});
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_EQ(listener->calls, 1);
}

TEST_F(LinesDrawerTest, NoPointWhereTheFingerCircleTouchesAForbiddenArea) {
    Wall({0, 0}, {1, 1});
    // Pressed inside the area and dragged out to the right.
    Draw({{0, 0}, {2, 0}});
    ASSERT_EQ(Lines().size(), 1u);
    Line* line = Lines().front();
    ASSERT_GE(line->pointsCount, 2);
    // The area ends at x = 0.5 and the finger's circle has a radius of 0.1, so the first possible
    // point is at 0.6. The extra 0.06 allowed for the first point leaves room for the distance
    // that the finger moves between two frames.
    for (const Vector2& p : line->points) EXPECT_GT(p.x, 0.5f + WIDTH / 3 - 1e-4f) << p.x;
    EXPECT_LT(line->points.front().x, 0.5f + WIDTH / 3 + 0.06f);
}

TEST_F(LinesDrawerTest, PressedOnForbiddenAreaWithoutLeavingItDrawsNothing) {
    // The area reaches from -1 to 1, so the whole stroke from -0.5 to 0.5 stays inside it.
    Wall({0, 0}, {2, 2});
    Draw({{-0.5f, 0}, {0.5f, 0}});
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(drawer->canDraw);
}

// The maxX member is the furthest accepted point to the right, which tells on which side of the
// wall the line ended. The last member is the expected canAddPoint after the release.
struct JumpCase {
    const char* name;
    bool wall;
    std::vector<Vector2> steps;
    float maxX;  // of the accepted points
    bool canAddPointAtEnd;
};

void PrintTo(const JumpCase& c, std::ostream* os) {
    *os << c.name;
}

class JumpTest : public LinesDrawerTest, public ::testing::WithParamInterface<JumpCase> {};

// The finger jumps across a wall too thin for the finger circle to touch between two frames.
TEST_P(JumpTest, PathFromTheLastPointMayNotCrossAForbiddenWall) {
    // The wall is only 0.02 thick and no step comes within 0.1 of it, so the finger's circle never
    // touches it. Only a test along the path can notice it.
    if (GetParam().wall) Wall({0, 0}, {0.02f, 4});
    Steps(GetParam().steps);
    ASSERT_EQ(Lines().size(), 1u);
    Line* line = Lines().front();
    // Starts far to the left of all steps, so the first point replaces it.
    float maxX = -100;
    for (const Vector2& p : line->points) maxX = std::max(maxX, p.x);
    EXPECT_NEAR(maxX, GetParam().maxX, 1e-4);
    EXPECT_EQ(line->canAddPoint, GetParam().canAddPointAtEnd);
}

// In the first case the line stops at -0.6. The jump to 1 crosses the wall, and so do the paths
// from -0.6 to 1.2 and 1.4, since the start is always the last accepted point; canAddPoint
// therefore stays false. The same steps without a wall reach 1.4.
INSTANTIATE_TEST_SUITE_P(
    Walls, JumpTest,
    ::testing::Values(JumpCase{"BlockedOnceTheLineHasTwoPoints",
                               true,
                               {{-1, 0}, {-0.8f, 0}, {-0.6f, 0}, {1, 0}, {1.2f, 0}, {1.4f, 0}},
                               -0.6f,
                               false},
                      JumpCase{"AcceptedWithoutAWall",
                               false,
                               {{-1, 0}, {-0.8f, 0}, {-0.6f, 0}, {1, 0}, {1.2f, 0}, {1.4f, 0}},
                               1.4f,
                               true},
                      // The second point is not tested against the path.
                      JumpCase{"SecondPointMayJump", true, {{-1, 0}, {1, 0}, {1, 0}}, 1, true}),
    [](const ::testing::TestParamInfo<JumpCase>& info) { return info.param.name; });

struct DistanceCase {
    const char* name;
    Vector2 second;
    bool accepted;
};

void PrintTo(const DistanceCase& c, std::ostream* os) {
    *os << c.name;
}

class MinDistanceTest : public LinesDrawerTest, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(MinDistanceTest, CloserThanTheMinimumIsRejectedAndExactlyTheMinimumAccepted) {
    // Works on a line made directly from the template, without drawer or finger, so the distance
    // rule is tested alone and with its own minimum of 0.5.
    GameObject* object = engine::TemplateRef("line/Line").Instantiate();
    Line* line = object->GetComponent<Line>();
    line->SetLineWidth(WIDTH);
    line->SetPointsMinDistance(0.5f);
    line->AddPoint({0, 0});
    line->AddPoint(GetParam().second);
    EXPECT_EQ(line->pointsCount, GetParam().accepted ? 2 : 1);
    // A refused point must leave no trace: no circle collider and no renderer position.
    EXPECT_EQ(static_cast<int>(object->GetComponents<engine::CircleCollider2D>().size()), line->pointsCount);
    EXPECT_EQ(line->lineRenderer->positionCount(), line->pointsCount);
    // The edge collider is filled only from the second point on, so with a single point it holds
    // none instead of one.
    EXPECT_EQ(line->edgeCollider->pointCount(), GetParam().accepted ? 2 : 0);
}

// The value 0.5 is exact in binary, so the boundary case does not depend on rounding. The downward
// case shows that the distance counts and not the sign of the movement.
INSTANTIATE_TEST_SUITE_P(Distances, MinDistanceTest,
                         ::testing::Values(DistanceCase{"Half", {0.25f, 0}, false},
                                           DistanceCase{"JustBelow", {0, 0.4999f}, false},
                                           DistanceCase{"Exactly", {0.5f, 0}, true},
                                           DistanceCase{"ExactlyDownwards", {0, -0.5f}, true}),
                         [](const ::testing::TestParamInfo<DistanceCase>& info) { return info.param.name; });

// A button at the centre of the screen, covering the world square [-1, 1] x [-1, 1].
TEST_F(LinesDrawerTest, PointerOverTheUserInterfaceAddsNoPoints) {
    GameObject* canvas = CreateUi("Canvas");
    canvas->AddComponent<engine::Canvas>();
    GameObject* button = CreateUi("Button", canvas->transform());
    button->AddComponent<engine::Image>();
    // The 200 by 200 size covers two world units each way, so 100 interface units match one world
    // unit and the edge of the button lies at x = 1.
    static_cast<engine::RectTransform*>(button->transform())->sizeDelta = {200, 200};
    // The test rests on this layer, so it stops here if the helper did not put the button on it.
    ASSERT_EQ(button->layer(), LAYER_UI);

    std::vector<PointerEvent> events{{PointerEvent::Type::Down, 0, 0, Vector2{0, 0}},
                                     {PointerEvent::Type::Move, 0, 1, Vector2{0.5f, 0}},
                                     {PointerEvent::Type::Up, 0, 3, std::nullopt}};
    UseFingerEvents(std::move(events));
    // Three frames play the events of frames 0 to 2, so the finger is still down. The release in
    // frame 3 comes with the next two frames, and the line without points is removed then.
    Frames(3);
    // The press made a line object; it gets no points while the finger stays on the button.
    ASSERT_NE(drawer->currentLine.Get(), nullptr);
    EXPECT_EQ(drawer->currentLine->pointsCount, 0);
    Frames(2);
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(drawer->canDraw);
    EXPECT_EQ(listener->calls, 0);

    // Begins on the button and leaves it at x = 1, so the stroke counts only from there on. It
    // also shows that the failed press before did not use up the level's line.
    Draw({{0.5f, 0}, {3, 0}});
    ASSERT_EQ(Lines().size(), 1u);
    for (const Vector2& p : Lines().front()->points) EXPECT_GT(p.x, 1 - 1e-3f) << p.x;
    EXPECT_EQ(listener->calls, 1);
}

TEST_F(LinesDrawerTest, DestroyedSubscriberIsNeverCalled) {
    // The second listener joins the event during the next frame, which raises the count from 1 to
    // 2.
    Listener* gone = Create("LeftLevel")->AddComponent<Listener>();
    Frames(1);
    EXPECT_EQ(LinesDrawer::onCompleteDrawing.Count(), 2);
    engine::Destroy(gone->gameObject());
    // The object is really removed in this frame, and its OnDestroy takes it off the event, so the
    // line drawn next reaches only the listener that is left.
    Frames(1);
    EXPECT_EQ(LinesDrawer::onCompleteDrawing.Count(), 1);

    Draw({{-1, 0}, {1, 0}});
    EXPECT_EQ(listener->calls, 1);
}

}  // namespace
