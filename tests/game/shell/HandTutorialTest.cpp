// The tutorial hand's loop measured frame by frame: jump to the start, slide for timeMove, rest
// 0.25 s, forever; frozen and hidden when the line is finished; gone quietly with the level.
#include <cmath>
#include <vector>

#include "ShellFixture.h"
#include "game/core/LinesDrawer.h"
#include "game/shell/HandTutorial.h"
#include "game/shell/IW_SceneLoader.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"

namespace {

// The tests load a small level whose hand slides between two points, then sample the hand's
// position after each frame or after a stretch of time. The finished-line event on LinesDrawer and
// the count of playing tweens are shared beyond one hand, so a hand that goes away has to leave
// both clear. Times are seen only at frame ends, which is why the measured intervals are allowed
// to be about one frame off.
constexpr float SLIDE = 0.5f;
// One loop is 0.5 + 0.25 = 0.75 s; the jump back to the start takes no time of its own.
constexpr float CYCLE = SLIDE + HandTutorial::REST_SECONDS;
const engine::Vector3 START{-2, 1, 0};
const engine::Vector3 END{2, -1, 0};

class HandTutorialTest : public shelltest::ShellFixture {
protected:
    // The hand as a level template carries it.
    HandTutorialTest() {
        // Comes before LoadNow, which has to build a SpriteRenderer from its type name in the
        // scene data.
        engine::RegisterRenderTypes();
        WriteScene("Other", {});
        // The hand is placed at (9, 9), far from both ends, so its position in the data cannot be
        // mistaken for the start of the stroke. The visual reference names the hand's object and
        // resolves to the SpriteRenderer on it.
        WriteScene("Level", {{{"name", "Level"},
                              {"children",
                               {{{"name", "A"}, {"position", {START.x, START.y}}},
                                {{"name", "B"}, {"position", {END.x, END.y}}},
                                {{"name", "Hand"},
                                 {"position", {9, 9}},
                                 {"components",
                                  {{{"type", "SpriteRenderer"}},
                                   {{"type", "HandTutorial"},
                                    {"point", {{{"ref", "Level/A"}}, {{"ref", "Level/B"}}}},
                                    {"timeMove", SLIDE},
                                    {"visual", {{"ref", "Level/Hand"}}}}}}}}}}});
        LoadNow("Level");
        hand = engine::FindObjectOfType<HandTutorial>();
        visual = hand ? hand->gameObject()->GetComponent<engine::SpriteRenderer>() : nullptr;
        // Checks the references read from the data here, so that a wiring mistake is reported as
        // such and not just as a hand that fails to move.
        EXPECT_TRUE(hand && visual && hand->point.size() == 2 && hand->visual.Get() == visual.Get());
    }
    engine::Vector3 HandAt() const { return hand->transform()->position(); }
    static float Distance(engine::Vector3 p, engine::Vector3 q) {
        return std::hypot(p.x - q.x, p.y - q.y, p.z - q.z);
    }

    // Held as Refs because they turn empty when the object is destroyed; the tests that leave the
    // level rely on that.
    engine::Ref<HandTutorial> hand;
    engine::Ref<engine::SpriteRenderer> visual;
};

TEST_F(HandTutorialTest, RepeatsJumpSlideAndRest) {
    // Frame by frame for three cycles: when the hand arrives at the end and when it jumps back.
    std::vector<float> arrivals, jumps;
    engine::Vector3 previous = HandAt();
    // Turns positions into events: the hand rests at the end for many frames, but only the first
    // one counts as an arrival and only the first one away as a jump.
    bool atEnd = false;
    // Arrivals are due near 0.5, 1.25 and 2.0 s and jumps near 0.75 and 1.5 s. The four extra
    // frames leave room for rounding to whole frames.
    for (int i = 0; i < static_cast<int>(3 * CYCLE / shelltest::FRAME) + 4; ++i) {
        Frames(1);
        const engine::Vector3 now = HandAt();
        const float t = static_cast<float>(i + 1) * shelltest::FRAME;
        if (!atEnd && Distance(now, END) < 1e-4f) {
            arrivals.push_back(t);
            atEnd = true;
        } else if (atEnd && Distance(now, END) > 1e-4f) {
            jumps.push_back(t);
            atEnd = false;
            // From the end the hand is put back on the start, not slid there.
            EXPECT_LT(Distance(now, START), Distance(END, START) * 0.05f);
        } else if (!atEnd && i > 0) {
            // Sliding: always heading for the end.
            EXPECT_LE(Distance(now, END), Distance(previous, END) + 1e-4f);
        }
        previous = now;
    }
    ASSERT_GE(arrivals.size(), 3u);
    // A third jump would fall near 2.25 s, at the very edge of the window, so two are enough.
    ASSERT_GE(jumps.size(), 2u);
    for (size_t k = 0; k < jumps.size(); ++k) {
        // Both moments are rounded to a frame end, so their difference can be off by up to one
        // frame; the extra hundredth covers float rounding.
        EXPECT_NEAR(jumps[k] - arrivals[k], HandTutorial::REST_SECONDS, shelltest::FRAME * 1.01f)
            << "rest " << k;
        // The last jump may have no arrival after it within the window.
        if (k + 1 < arrivals.size()) {
            EXPECT_NEAR(arrivals[k + 1] - jumps[k], SLIDE, shelltest::FRAME * 1.01f) << "slide " << k;
        }
        if (k > 0) {
            // The whole period gets the same single frame of tolerance as its parts, so the errors
            // of slide and rest may not add up.
            EXPECT_NEAR(jumps[k] - jumps[k - 1], CYCLE, shelltest::FRAME * 1.01f);
        }
    }
    EXPECT_TRUE(visual->enabled());
}

TEST_F(HandTutorialTest, FinishedLineFreezesAndHidesTheHandMidSlide) {
    // 0.75 + 0.25 = 1.0 s is the middle of the second slide. The two assertions below confirm it,
    // since a hand resting at an end would look frozen anyway.
    Seconds(CYCLE + SLIDE / 2);
    const engine::Vector3 frozen = HandAt();
    ASSERT_GT(Distance(frozen, START), 0.1f);
    ASSERT_GT(Distance(frozen, END), 0.1f);

    LinesDrawer::onCompleteDrawing.Invoke();
    // No frame runs after Invoke, so the hand must hide within the event itself.
    EXPECT_FALSE(visual->enabled());
    Seconds(2 * CYCLE);
    EXPECT_EQ(Distance(HandAt(), frozen), 0.0f);
    // Hiding switches off the renderer and leaves the object active.
    EXPECT_TRUE(hand->gameObject()->activeSelf());
}

TEST_F(HandTutorialTest, WithoutAFinishedLineTheHandKeepsLooping) {
    // 4 × 0.75 + 0.25 = 3.25 s lands in the middle of the fifth slide, where two frames must
    // change the position.
    Seconds(4 * CYCLE + SLIDE / 2);
    const engine::Vector3 sliding = HandAt();
    Frames(2);
    EXPECT_NE(Distance(HandAt(), sliding), 0.0f);
    EXPECT_TRUE(visual->enabled());
}

TEST_F(HandTutorialTest, LeavingTheLevelEndsTheLoopQuietly) {
    // Leaves in the middle of a slide, so a tween is still running when the level goes.
    Seconds(SLIDE / 2);
    engine::LogCapture log;
    eng->LoadScene("Other");
    Seconds(CYCLE);
    EXPECT_FALSE(hand);
    EXPECT_EQ(engine::Tweens::TotalPlaying(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    // A line finished after the hand is gone reaches no one.
    EXPECT_FALSE(LinesDrawer::onCompleteDrawing.HasSubscribers());
}

TEST_F(HandTutorialTest, ReplayStopsTheLoopBeforeTheHandGoes) {
    WriteScene("InkwardPrototype", {});
    Seconds(SLIDE / 2);
    engine::LogCapture log;
    IW_SceneLoader::ReplayLevelStatic();
    // Checked before another frame runs: the replay call itself has to stop the tween, not the
    // later unloading of the scene.
    EXPECT_EQ(engine::Tweens::TotalPlaying(), 0);
    Seconds(CYCLE);
    EXPECT_FALSE(hand);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(HandTutorialTest, AHandWithoutBothStrokeEndsWarnsStaysStillAndStillHides) {
    engine::GameObject* object = eng->CreateGameObject("BrokenHand");
    // Kept inactive while the parts are added, so the component starts up with its points and
    // visual already filled in.
    object->SetActive(false);
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    auto* broken = object->AddComponent<HandTutorial>();
    // One point instead of two gives a stroke with no end to slide to.
    broken->point = {hand->point[0]};
    broken->visual = renderer;
    object->SetActive(true);
    engine::LogCapture log;
    Frames(1);
    EXPECT_TRUE(log.Contains("BrokenHand", engine::LogLevel::Warning));
    const engine::Vector3 still = object->transform()->position();
    Seconds(CYCLE);
    EXPECT_EQ(Distance(object->transform()->position(), still), 0.0f);
    // The missing end cancels the movement but not the subscription, so the finished line must
    // still hide this hand.
    LinesDrawer::onCompleteDrawing.Invoke();
    EXPECT_FALSE(renderer->enabled());
}

}  // namespace
