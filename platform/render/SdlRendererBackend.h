// What the window and offscreen backends share: drawing through an SDL_Renderer, the text cache
// that belongs to it, reading pixels back and saving them as PNG.
#pragma once

#include <memory>
#include <string>

#include "platform/render/RenderBackend.h"
#include "platform/render/TextCache.h"

namespace engine {

class SdlRendererBackend : public RenderBackend {
public:
    ~SdlRendererBackend() override;

    int width() const override { return _width; }
    int height() const override { return _height; }
    bool BeginFrame(Color background) override;
    void DrawTriangles(const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                       const TextTexture* texture) override;
    void EndFrame() override;
    TextCache* texts() override { return _texts.get(); }
    bool SaveScreenshot(const std::string& path) override;
    Color ReadPixel(int x, int y) override;

    SDL_Renderer* renderer() const { return _renderer; }
    bool ok() const { return _renderer != nullptr; }
    // The frame in flight is saved just before it is shown (a window's back buffer is undefined
    // after presenting). Reported through the log.
    void CaptureBeforePresent(std::string path) { _capturePath = std::move(path); }

protected:
    SdlRendererBackend(int width, int height);
    // Takes the renderer and makes the text cache for it.
    void Attach(SDL_Renderer* renderer);
    void Detach();
    virtual void Present() {}
    // Colour around the screen when the output's shape differs from it.
    virtual void ClearBorder() {}

    int _width;
    int _height;
    SDL_Renderer* _renderer = nullptr;

private:
    std::unique_ptr<TextCache> _texts;
    std::string _capturePath;
    long _drawErrors = 0;
};

}  // namespace engine
