// The whole stack through GameRuntime: the sandbox scene's bodies fall and come to rest on the
// floor, and its button plays a sound when clicked through the pointer.
#include <gtest/gtest.h>

#include "game/shell/GameRuntime.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/SilentAudio.h"
#include "platform/input/InputModule.h"
#include "platform/input/ScriptedPointerSource.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

// Runs the Sandbox scene in a default GameRuntime in two stages. The engine first runs ten seconds
// so that the bodies can settle, and their heights and speeds are checked; then a scripted tap
// goes in through the input module and the silent recorder is asked for the click.
TEST(GameRuntimeTest, SandboxSceneRunsPhysicsUiAndAudio) {
    GameRuntime runtime;
    Engine& eng = runtime.engine();
    ASSERT_TRUE(eng.LoadSceneNow("Sandbox"));
    // Read before any frame runs, because the crate must later be more than 5 units below this
    // height.
    const float crateStart = eng.Find("Crate")->transform()->position().y;
    eng.RunFor(10.0f);
    for (const char* name : {"Ball", "Crate", "Bomb", "Character"}) {
        GameObject* o = eng.Find(name);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_GT(o->transform()->position().y, -6.2f) << name << " stays above the floor";
        EXPECT_LT(o->GetComponent<Rigidbody2D>()->velocity().magnitude(), 0.5f) << name << " has come to rest";
    }
    EXPECT_LT(eng.Find("Crate")->transform()->position().y, crateStart - 5.0f);

    auto* button = static_cast<RectTransform*>(eng.Find("PlayButton")->transform());
    const Vector2 centre = button->GetScreenRect().center();
    // The press lasts 0.1 s and fits inside the 0.3 s run below, so the release that completes the
    // click is also delivered.
    std::vector<PointerEvent> tap = {{PointerEvent::Type::Down, 0.0, -1, centre}, {PointerEvent::Type::Up, 0.1, -1, centre}};
    runtime.input().SetSource(std::make_unique<ScriptedPointerSource>(tap, PointerSpace::Screen));
    eng.RunFor(0.3f);
    SilentAudio* silent = runtime.audio().recorder();
    ASSERT_NE(silent, nullptr);
    EXPECT_EQ(silent->PlayCount("click"), 1);
}
