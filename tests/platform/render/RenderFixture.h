// An engine drawing into a small offscreen target (200 x 200 pixels, camera showing 2 x 2 world
// units, so one unit is 100 pixels and the origin is the centre pixel), with sprites written to a
// temporary assets folder.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"
#include "platform/render/Camera.h"
#include "platform/render/OffscreenBackend.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "support/TempDir.h"

namespace rendertest {

// Gives rendering tests a ready scene and a way to inspect the result. A test places objects,
// calls Draw to run one engine frame, then compares Pixel results with expected colours through
// ColorNear. The backend that Pixel reads is handed over to the engine's render module during
// construction, so the raw pointers kept here are usable only while the engine lives.
inline constexpr int SIZE = 200;

inline const char* SQUARE =
    R"({"size": [1, 1], "shapes": [{"type": "rect", "size": [1, 1], "fill": "#FFFFFF"}]})";
inline const char* DISC =
    R"({"size": [1, 1], "shapes": [{"type": "circle", "radius": 0.5, "fill": "#FFFFFF"}]})";

inline ::testing::AssertionResult ColorNear(engine::Color actual, engine::Color expected,
                                            float tolerance = 0.03f) {
    const float d = std::max({std::fabs(actual.r - expected.r), std::fabs(actual.g - expected.g),
                              std::fabs(actual.b - expected.b)});
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "colour (" << actual.r << ", " << actual.g << ", " << actual.b << ") is not near ("
           << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

class RenderFixture : public ::testing::Test {
protected:
    RenderFixture() {
        dir.Write("sprites/square.json", SQUARE);
        dir.Write("sprites/disc.json", DISC);
        engine::EngineConfig config;
        config.assetsDir = dir.path();
        eng = std::make_unique<engine::Engine>(config);
        engine::RegisterEngineTypes();
        engine::RegisterRenderTypes();
        auto offscreen = std::make_unique<engine::OffscreenBackend>(SIZE, SIZE);
        // Taken before the move below, which leaves the unique_ptr empty.
        backend = offscreen.get();
        render = engine::InstallRender(*eng, std::move(offscreen));
        camera = eng->CreateGameObject("Main Camera")->AddComponent<engine::Camera>();
        camera->gameObject()->tag = "MainCamera";
        // Half the visible height: world (0.5, 0) therefore lands on pixel (150, 100).
        camera->orthographicSize = 1.0f;
        camera->backgroundColor = BLUE;
    }

    ~RenderFixture() override {
        // The engine goes first, while the assets folder still exists. The screen size is static
        // state, so it is put back or later tests would inherit 200 x 200.
        eng.reset();
        engine::Screen::SetResolution(engine::Screen::REFERENCE_WIDTH, engine::Screen::REFERENCE_HEIGHT);
    }

    engine::SpriteRenderer* Sprite(const std::string& sprite, engine::Vector2 position, engine::Color color,
                                   int order = 0, float scale = 1.0f) {
        engine::GameObject* go = eng->CreateGameObject(sprite);
        go->transform()->SetPosition(position);
        go->transform()->SetLocalScale({scale, scale, 1});
        auto* r = go->AddComponent<engine::SpriteRenderer>();
        r->sprite = sprite;
        r->color = color;
        r->sortingOrder = order;
        return r;
    }
    // Changes to the scene show up in Pixel only after another call.
    void Draw() { eng->Frame(1.0f / 60.0f); }
    // Pixel coordinates from the bottom left.
    engine::Color Pixel(int x, int y) { return backend->ReadPixel(x, y); }

    static constexpr engine::Color BLUE{0, 0, 1, 1};
    static constexpr engine::Color RED{1, 0, 0, 1};
    static constexpr engine::Color GREEN{0, 1, 0, 1};
    testsupport::TempDir dir;
    std::unique_ptr<engine::Engine> eng;
    engine::OffscreenBackend* backend = nullptr;
    engine::RenderModule* render = nullptr;
    engine::Camera* camera = nullptr;
};

}  // namespace rendertest
