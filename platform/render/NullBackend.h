// A backend that draws nothing: simulation and headless runs keep the screen size and camera
// maths without paying for pixels.
#pragma once

#include "platform/render/RenderBackend.h"

namespace engine {

class NullBackend : public RenderBackend {
public:
    NullBackend(int width = 1080, int height = 1920);

    int width() const override { return _width; }
    int height() const override { return _height; }
    bool BeginFrame(Color) override;
    void DrawTriangles(const SDL_Vertex*, int, const int*, int, const TextTexture*) override {}
    void EndFrame() override {}
    int framesBegun() const { return _frames; }

private:
    int _width;
    int _height;
    int _frames = 0;
};

}  // namespace engine
