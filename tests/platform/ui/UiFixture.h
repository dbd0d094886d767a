// An engine with the render and UI modules, an offscreen screen and helpers that build canvases,
// panels and buttons in code.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"
#include "platform/render/OffscreenBackend.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTypes.h"

namespace uitest {

// Gives UI tests a running engine that draws into memory, plus shortcuts for building a scene,
// sending pointer events and reading pixels back. A test builds elements under a canvas, runs a
// frame so they are drawn, then samples a pixel and compares it with a tolerance. Points are given
// in canvas units from the screen centre and converted to pixels on the way to the event system or
// the backend. The comparison takes the largest difference among red, green and blue and ignores
// alpha.
inline ::testing::AssertionResult ColorNear(engine::Color actual, engine::Color expected,
                                            float tolerance = 0.03f) {
    const float d = std::max({std::fabs(actual.r - expected.r), std::fabs(actual.g - expected.g),
                              std::fabs(actual.b - expected.b)});
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "colour (" << actual.r << ", " << actual.g << ", " << actual.b << ") is not near ("
           << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

class UiFixture : public ::testing::Test {
protected:
    // Types are registered before the first component is added. The backend's address is taken
    // before the move, because the unique_ptr is empty afterwards and tests still need to read
    // pixels from it.
    explicit UiFixture(int width = 540, int height = 960) {
        engine::RegisterEngineTypes();
        engine::RegisterRenderTypes();
        engine::RegisterUiTypes();
        auto offscreen = std::make_unique<engine::OffscreenBackend>(width, height);
        backend = offscreen.get();
        render = engine::InstallRender(eng, std::move(offscreen));
        events = eng.CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
    }
    // The resolution is static state that outlives the fixture, so it is put back for whichever
    // test runs next in the process.
    ~UiFixture() override {
        engine::Screen::SetResolution(engine::Screen::REFERENCE_WIDTH, engine::Screen::REFERENCE_HEIGHT);
    }

    // A canvas laid out for the reference screen, matching its width.
    engine::Canvas* MakeCanvas(const std::string& name, int order = 0, float match = 0.0f) {
        engine::RectTransform* rt = engine::RectTransform::Create(name);
        auto* canvas = rt->gameObject()->AddComponent<engine::Canvas>();
        canvas->sortingOrder = order;
        rt->gameObject()->AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = match;
        return canvas;
    }
    engine::RectTransform* Element(const std::string& name, engine::Transform* parent,
                                   engine::Vector2 position, engine::Vector2 size) {
        // Anchors and pivot keep the values Create gives them. Tests that need others set them on
        // the returned element before asking for its layout.
        engine::RectTransform* rt = engine::RectTransform::Create(name, parent);
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return rt;
    }
    engine::Image* Panel(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                         engine::Vector2 size, engine::Color color = engine::Color::white()) {
        auto* image = Element(name, parent, position, size)->gameObject()->AddComponent<engine::Image>();
        image->color = color;
        return image;
    }
    engine::Button* MakeButton(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                               engine::Vector2 size, int* clicks) {
        engine::Image* image = Panel(name, parent, position, size);
        auto* button = image->gameObject()->AddComponent<engine::Button>();
        // The listener keeps the pointer itself, so the counter must live as long as the button
        // can be clicked. Null gives a button without a listener.
        if (clicks) button->onClick.AddListener([clicks] { ++*clicks; });
        return button;
    }
    // A point in canvas units of a reference-resolution canvas (origin at the screen centre) as
    // screen pixels on this screen.
    engine::Vector2 ScreenPoint(engine::Vector2 canvasPoint) const {
        // Scales by width alone, which agrees with a canvas made with match 0. At 540x960 the
        // point (100, 100) becomes (270 + 50, 480 + 50) = (320, 530).
        const float s = static_cast<float>(engine::Screen::width()) / 1080.0f;
        return {engine::Screen::width() * 0.5f + canvasPoint.x * s,
                engine::Screen::height() * 0.5f + canvasPoint.y * s};
    }
    void Tap(engine::Vector2 canvasPoint) {
        // Press and release come at the same point with no frame in between, so the click must not
        // depend on time passing.
        events->ProcessPointer(ScreenPoint(canvasPoint), true, false, true);
        events->ProcessPointer(ScreenPoint(canvasPoint), false, true, false);
    }
    void Frame() { eng.Frame(1.0f / 60.0f); }
    engine::Color Pixel(int x, int y) { return backend->ReadPixel(x, y); }

    engine::Engine eng;
    // Plain pointers for access during a test. The constructor fills them in, and nothing here
    // deletes them.
    engine::OffscreenBackend* backend = nullptr;
    engine::RenderModule* render = nullptr;
    engine::EventSystem* events = nullptr;
};

}  // namespace uitest
