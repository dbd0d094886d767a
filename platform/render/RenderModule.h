// The render step of the frame: world renderers in sorting order through the main camera, then
// the screen overlays (UI canvases), into the chosen backend. Sets the screen size from the
// backend. Drawing can be switched off (fast headless runs) and done on demand (a screenshot of
// the state at the end of a run).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/Painter.h"
#include "platform/render/RenderBackend.h"

namespace engine {

class Renderer;
class ScreenOverlay;

class RenderModule : public EngineModule {
public:
    // Shown where no camera is.
    static constexpr Color NO_CAMERA_COLOR = Color(0.12f, 0.12f, 0.14f, 1.0f);

    explicit RenderModule(std::unique_ptr<RenderBackend> backend);
    ~RenderModule() override;

    RenderBackend& backend() const { return *_backend; }
    void Render(float interpolation) override;

    // Draws the current state now, outside the frame loop.
    void RenderNow();
    void SetDrawingEnabled(bool enabled) { _drawing = enabled; }
    bool drawingEnabled() const { return _drawing; }
    bool SaveScreenshot(const std::string& path) { return _backend->SaveScreenshot(path); }

    // Renderers and overlays drawn by the last frame.
    int lastRendererCount() const { return _lastRenderers; }
    int lastBatchCount() const { return _lastBatches; }

private:
    void DrawFrame();

    std::unique_ptr<RenderBackend> _backend;
    Painter _painter;
    std::vector<Renderer*> _sorted;
    std::vector<ScreenOverlay*> _overlays;
    bool _drawing = true;
    int _lastRenderers = 0;
    int _lastBatches = 0;
};

// Adds the module with the given backend and returns it.
RenderModule* InstallRender(Engine& engine, std::unique_ptr<RenderBackend> backend);

}  // namespace engine
