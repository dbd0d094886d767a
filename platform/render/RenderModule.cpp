// Sorting and drawing the world, then the overlays.
#include "platform/render/RenderModule.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/ScreenOverlay.h"

namespace engine {

// Draws one frame at a time into the backend it owns: world renderers through the main camera
// first, then the overlays, with one painter for both. The frame loop enters through Render, which
// obeys the drawing switch, while RenderNow draws whatever the switch says. The sorted lists are
// members so that their storage is reused from frame to frame. The backend must not be null,
// because its size and density are read here at once.
RenderModule::RenderModule(std::unique_ptr<RenderBackend> backend) : _backend(std::move(backend)) {
    Screen::SetResolution(_backend->width(), _backend->height());
    Screen::SetDpi(_backend->dpi());
    _sorted.reserve(256);
    _overlays.reserve(16);
}

// Shared materials live as long as the run that named them.
RenderModule::~RenderModule() {
    Material::ClearShared();
}

void RenderModule::Render(float /*interpolation*/) {
    if (_drawing) DrawFrame();
}

void RenderModule::RenderNow() {
    DrawFrame();
}

void RenderModule::DrawFrame() {
    // Read again each frame, so code that asks Screen while drawing sees the backend's present
    // size.
    Screen::SetResolution(_backend->width(), _backend->height());
    const Camera* camera = Camera::main();
    // On false the painter is never begun and EndFrame is not called; the counts keep the values
    // of the last drawn frame.
    if (!_backend->BeginFrame(camera ? camera->backgroundColor : NO_CAMERA_COLOR)) return;
    _painter.Begin(*_backend);
    _lastRenderers = 0;
    if (camera) {
        const Affine2 worldToScreen = camera->WorldToScreenMatrix(true);
        const Affine2 screenToWorld = worldToScreen.Inverse();
        const float w = static_cast<float>(_backend->width()), h = static_cast<float>(_backend->height());
        // All four corners are mapped because a turned view is not an upright box in the world;
        // the minimum and maximum below enclose it.
        const Vector2 corners[4] = {screenToWorld.Apply({0, 0}), screenToWorld.Apply({w, 0}),
                                    screenToWorld.Apply({w, h}), screenToWorld.Apply({0, h})};
        float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
        for (const Vector2& c : corners) {
            x0 = std::min(x0, c.x);
            x1 = std::max(x1, c.x);
            y0 = std::min(y0, c.y);
            y1 = std::max(y1, c.y);
        }
        // Taken from the width for all sides: a view 10 wide and 18 high becomes 11 by 19.
        const float margin = (x1 - x0) * 0.05f;
        RenderContext context{_painter,
                              *camera,
                              worldToScreen,
                              camera->pixelsPerUnit(),
                              {x0 - margin, y0 - margin, x1 - x0 + 2 * margin, y1 - y0 + 2 * margin}};
        // The loop runs over a copy, so a Draw that enables or disables a renderer does not
        // disturb it. Draw must not destroy a renderer still waiting in this list.
        _sorted.assign(Renderer::Enabled().begin(), Renderer::Enabled().end());
        // std::sort does not keep equal elements in place, so the serial is what stops ties from
        // flickering between frames.
        std::sort(_sorted.begin(), _sorted.end(), [](const Renderer* a, const Renderer* b) {
            if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
            return a->creationSerial() < b->creationSerial();
        });
        for (Renderer* r : _sorted) r->Draw(context);
        _lastRenderers = static_cast<int>(_sorted.size());
    }
    _overlays.assign(ScreenOverlay::All().begin(), ScreenOverlay::All().end());
    std::sort(_overlays.begin(), _overlays.end(), [](const ScreenOverlay* a, const ScreenOverlay* b) {
        if (a->OverlayOrder() != b->OverlayOrder()) return a->OverlayOrder() < b->OverlayOrder();
        return a->overlaySerial() < b->overlaySerial();
    });
    for (ScreenOverlay* o : _overlays) {
        // A clip left by the world or the previous overlay would otherwise cut this one.
        _painter.ClearClip();
        o->DrawOverlay(_painter);
    }
    _painter.Flush();
    _lastBatches = _painter.batches();
    _painter.End();
    _backend->EndFrame();
}

RenderModule* InstallRender(Engine& engine, std::unique_ptr<RenderBackend> backend) {
    return engine.AddModule(std::make_unique<RenderModule>(std::move(backend)));
}

}  // namespace engine
