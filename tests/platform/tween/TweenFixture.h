// An engine with the tween service installed, frames of an exact binary length (0.125 s) so tween
// values can be compared exactly, and a helper to make transforms.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/tween/Tweens.h"

namespace tweentest {

inline constexpr float FRAME = 0.125f;

class TweenFixture : public ::testing::Test {
protected:
    engine::Engine eng;
    engine::TweenManager* tweens = engine::InstallTweens(eng);

    engine::Transform* MakeTransform(const std::string& name = "object", engine::Vector3 position = {}) {
        engine::Transform* t = eng.CreateGameObject(name)->transform();
        t->SetPosition(position);
        return t;
    }
    void Frames(int count, float dt = FRAME) {
        for (int i = 0; i < count; ++i) eng.Frame(dt);
    }
};

}  // namespace tweentest
