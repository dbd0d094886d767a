// SDL mouse and touch events mapped onto the primary pointer: origin flip, touch-mouse filtering,
// accumulation within a frame, extra fingers and focus loss.
#include <gtest/gtest.h>

#include "platform/input/SdlPointerSource.h"

namespace engine {
namespace {

constexpr int WIDTH = 1080;
constexpr int HEIGHT = 1920;

// The defaults describe a left click of an ordinary mouse. Passing SDL_TOUCH_MOUSEID as which
// turns it into the copy that SDL makes from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Unlike the mouse helpers, x and y are fractions of the window from 0 to 1, with y still counted
// from the top. The id ties the down, motion and up of one finger together.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

class SdlPointerSourceTest : public ::testing::Test {
protected:
    // Ends the frame: events given to Send since the last call show up in the returned state. That
    // state starts out fresh, so held and position must come from the source.
    PointerState Frame() {
        PointerState s;
        _source.Sample(s, 1.0f / 60);
        return s;
    }
    void Send(const SDL_Event& e) { _source.HandleEvent(e); }

    SdlPointerSource _source{WIDTH, HEIGHT};
};

TEST_F(SdlPointerSourceTest, MousePixelsAreFlippedToBottomLeftOrigin) {
    struct Case {
        int x, y;
        Vector2 expected;
    };
    // The flip is HEIGHT - y without taking off one more pixel, so the top row 0 becomes 1920 and
    // the last row, 1919, becomes 1.
    const Case cases[] = {
        {0, 0, {0, 1920}}, {540, 960, {540, 960}}, {100, 1620, {100, 300}}, {1079, 1919, {1079, 1}}};
    for (const Case& c : cases) {
        Send(MouseMotion(c.x, c.y));
        EXPECT_EQ(Frame().position, c.expected) << c.x << "," << c.y;
    }
}

TEST_F(SdlPointerSourceTest, FingerFractionsBecomePixelsWithBottomLeftOrigin) {
    Send(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    PointerState s = Frame();
    EXPECT_TRUE(s.pressedThisFrame);
    // x is 0.5 * 1080 = 540 and y is (1 - 0.25) * 1920 = 1440.
    EXPECT_EQ(s.position, Vector2(540, 1440));
    EXPECT_EQ(s.touchCount, 1);

    Send(Finger(SDL_FINGERMOTION, 7, 0.0f, 1.0f));
    EXPECT_EQ(Frame().position, Vector2(0, 0));
}

TEST_F(SdlPointerSourceTest, PressAndReleaseWithinOneFrameGiveBothFlags) {
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
    Send(MouseButton(SDL_MOUSEBUTTONUP, 30, 40));
    PointerState s = Frame();
    EXPECT_TRUE(s.pressedThisFrame);
    EXPECT_TRUE(s.releasedThisFrame);
    EXPECT_FALSE(s.held);
    // The release came last, so its position wins over that of the press: 1920 - 40 = 1880.
    EXPECT_EQ(s.position, Vector2(30, HEIGHT - 40));

    // Sampling uses up both pulses; without new events the next frame reports neither.
    s = Frame();
    EXPECT_FALSE(s.pressedThisFrame);
    EXPECT_FALSE(s.releasedThisFrame);
}

TEST_F(SdlPointerSourceTest, HeldAcrossFramesUntilReleased) {
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
    PointerState s = Frame();
    EXPECT_TRUE(s.pressedThisFrame && s.held && !s.releasedThisFrame);

    Send(MouseMotion(200, 300));
    s = Frame();
    EXPECT_TRUE(s.held);
    EXPECT_FALSE(s.pressedThisFrame);
    EXPECT_EQ(s.position, Vector2(200, HEIGHT - 300));

    // No event was sent for this frame, so held has to last by itself.
    EXPECT_TRUE(Frame().held);

    Send(MouseButton(SDL_MOUSEBUTTONUP, 200, 300));
    s = Frame();
    EXPECT_TRUE(s.releasedThisFrame);
    EXPECT_FALSE(s.held);
    EXPECT_EQ(s.touchCount, 0);
}

TEST_F(SdlPointerSourceTest, SyntheticMouseEventsFromTouchAreIgnored) {
    Send(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    // If this copy were taken, the pointer would jump to (5, 1915). The finger's own 0.5 * 1080
    // and 0.5 * 1920 must stand.
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    Send(MouseMotion(5, 5, SDL_TOUCH_MOUSEID));
    PointerState s = Frame();
    EXPECT_TRUE(s.pressedThisFrame);
    EXPECT_EQ(s.position, Vector2(540, 960));

    Send(MouseButton(SDL_MOUSEBUTTONUP, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    s = Frame();
    EXPECT_TRUE(s.held) << "a touch-mouse release must not end the finger's press";
    EXPECT_FALSE(s.releasedThisFrame);

    Send(Finger(SDL_FINGERUP, 1, 0.25f, 0.5f));
    s = Frame();
    EXPECT_TRUE(s.releasedThisFrame);
    // The lifted finger moves the pointer one last time: 0.25 * 1080 = 270.
    EXPECT_EQ(s.position, Vector2(270, 960));
}

TEST_F(SdlPointerSourceTest, OtherMouseButtonsAreIgnored) {
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT));
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_MIDDLE));
    PointerState s = Frame();
    EXPECT_FALSE(s.pressedThisFrame);
    EXPECT_FALSE(s.held);
}

TEST_F(SdlPointerSourceTest, SecondFingerNeitherStealsNorEndsThePointer) {
    // This finger is down first and so owns the pointer, at 0.1 * 1080 = 108. The second would put
    // it at 972; it only raises the touch count.
    Send(Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f));
    Send(Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f));
    PointerState s = Frame();
    EXPECT_EQ(s.touchCount, 2);
    EXPECT_NEAR(s.position.x, 108, 1e-3);

    // Both events belong to the other finger. Following its motion would give x = 864, and taking
    // its up as the pointer's would end the press.
    Send(Finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f));
    Send(Finger(SDL_FINGERUP, 2, 0.8f, 0.8f));
    s = Frame();
    EXPECT_TRUE(s.held);
    EXPECT_FALSE(s.releasedThisFrame);
    EXPECT_NEAR(s.position.x, 108, 1e-3);
    EXPECT_EQ(s.touchCount, 1);

    Send(Finger(SDL_FINGERUP, 1, 0.1f, 0.1f));
    s = Frame();
    EXPECT_TRUE(s.releasedThisFrame);
    EXPECT_EQ(s.touchCount, 0);
}

TEST_F(SdlPointerSourceTest, LosingFocusReleasesAHeldPointer) {
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5));
    // Samples the press by itself, so the next frame can contain only what losing focus causes.
    Frame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Send(focus);
    PointerState s = Frame();
    EXPECT_TRUE(s.releasedThisFrame);
    EXPECT_FALSE(s.held);

    // The late button-up from the window system is not a second release.
    Send(MouseButton(SDL_MOUSEBUTTONUP, 5, 5));
    EXPECT_FALSE(Frame().releasedThisFrame);
}

}  // namespace
}  // namespace engine
