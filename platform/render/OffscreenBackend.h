// Frames drawn in memory by the engine's own software rasteriser: identical pixels on every
// machine, no display needed, PNG screenshots of any frame.
#pragma once

#include <memory>
#include <string>

#include "platform/render/RenderBackend.h"
#include "platform/render/SoftwareRasterizer.h"
#include "platform/render/TextCache.h"

struct SDL_Surface;

namespace engine {

class OffscreenBackend : public RenderBackend {
public:
    OffscreenBackend(int width = 1080, int height = 1920);
    ~OffscreenBackend() override;

    int width() const override { return _width; }
    int height() const override { return _height; }
    bool BeginFrame(Color background) override;
    void DrawTriangles(const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                       const TextTexture* texture) override;
    void EndFrame() override;
    TextCache* texts() override { return _texts.get(); }
    bool SaveScreenshot(const std::string& path) override;
    Color ReadPixel(int x, int y) override;
    bool ok() const { return _surface != nullptr; }

private:
    int _width;
    int _height;
    SDL_Surface* _surface = nullptr;
    SoftwareRasterizer _rasterizer;
    std::unique_ptr<TextCache> _texts;
};

}  // namespace engine
