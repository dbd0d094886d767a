// The input module in the frame loop: behaviours read in Update what was sampled at the start of
// the frame, and switching or dropping the source never leaves a press without its release.
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/input/ScriptedPointerSource.h"
#include "platform/input/SdlPointerSource.h"
#include "support/TempDir.h"

namespace engine {
namespace {

// What one Update call read. Down and up are pulses that are gone a frame later, so they have to
// be copied while the frame runs.
struct Seen {
    bool down, up, held;
    Vector3 position;
};

// Reads Input from inside Update, as a game behaviour would, and appends one entry per frame. The
// index into seen is therefore the number of Frame() calls made before that one.
class PointerProbe : public Behaviour {
public:
    void Update() override {
        seen.push_back({Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), Input::GetMouseButton(0),
                        Input::mousePosition()});
    }
    std::vector<Seen> seen;
};

// Value initialisation leaves the other fields zero, including which, so the event counts as a
// real mouse and not as SDL's touch mouse. The y is in SDL's sense, counted down from the top
// edge.
SDL_Event Button(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

class InputModuleTest : public ::testing::Test {
protected:
    InputModuleTest() {
        _input = _engine.AddModule(std::make_unique<InputModule>());
        _probe = _engine.CreateGameObject("Probe")->AddComponent<PointerProbe>();
    }
    void Frame() { _engine.Frame(1.0f / 60); }

    testsupport::TempDir _assets;
    // Must stay declared after _assets: members are built in order, and the engine takes the
    // folder's path. Destruction runs in reverse, so the engine goes before its folder.
    Engine _engine{EngineConfig{_assets.path()}};
    // Non-owning, like _probe: the module was moved into the engine, so neither pointer may be
    // used once _engine is gone.
    InputModule* _input = nullptr;
    PointerProbe* _probe = nullptr;
};

TEST_F(InputModuleTest, UpdateSeesPressAndReleaseThatHappenedBetweenFrames) {
    _input->SetSource(std::make_unique<SdlPointerSource>(1080, 1920));
    // Uses up seen[0] before any event exists, so both button events belong to seen[1].
    Frame();
    _input->HandleEvent(Button(SDL_MOUSEBUTTONDOWN, 100, 1820));
    _input->HandleEvent(Button(SDL_MOUSEBUTTONUP, 100, 1820));
    Frame();
    Frame();
    ASSERT_EQ(_probe->seen.size(), 3u);
    EXPECT_TRUE(_probe->seen[1].down);
    EXPECT_TRUE(_probe->seen[1].up);
    EXPECT_FALSE(_probe->seen[1].held);
    // SDL's y of 1820 in a window 1920 high is 1920 - 1820 = 100 from the bottom; x stays 100 and
    // z is 0.
    EXPECT_EQ(_probe->seen[1].position, Vector3(100, 100, 0));
    EXPECT_FALSE(_probe->seen[2].down || _probe->seen[2].up);
}

TEST_F(InputModuleTest, OnlyButtonZeroExists) {
    _input->SetSource(std::make_unique<SdlPointerSource>(1080, 1920));
    _input->HandleEvent(Button(SDL_MOUSEBUTTONDOWN, 1, 1));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // Button 0 is down at this moment, so a false here comes from the button number and not from
    // an idle pointer.
    for (int button : {1, 2, -1}) {
        EXPECT_FALSE(Input::GetMouseButtonDown(button));
        EXPECT_FALSE(Input::GetMouseButton(button));
    }
}

TEST_F(InputModuleTest, ReplacingAHeldSourceReleasesThePointer) {
    _input->SetSource(std::make_unique<SdlPointerSource>(1080, 1920));
    _input->HandleEvent(Button(SDL_MOUSEBUTTONDOWN, 1, 1));
    Frame();
    ASSERT_TRUE(Input::GetMouseButton(0));

    // The script's only press is set for frame 1, not 0. That leaves the first frame after the
    // switch to the release owed by the old source, and the new press follows in the second.
    auto* script = _input->SetSource(std::make_unique<ScriptedPointerSource>(
        std::vector<PointerEvent>{{PointerEvent::Type::Down, 0, 1, Vector2(5, 5)}}, PointerSpace::Screen));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(script->finished());

    // The type has to be spelled out because it cannot be deduced from nullptr. The script ended
    // with its pointer still down, so having no source must also yield one release, and only one:
    // the frame after it is quiet.
    _input->SetSource<PointerSource>(nullptr);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputModuleTest, EventsGoToTheActiveSourceOnly) {
    // A script without events never presses by itself, so a press in this frame could only come
    // from the SDL event sent below.
    _input->SetSource(
        std::make_unique<ScriptedPointerSource>(std::vector<PointerEvent>{}, PointerSpace::Screen));
    _input->HandleEvent(Button(SDL_MOUSEBUTTONDOWN, 1, 1));
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
}

}  // namespace
}  // namespace engine
