// Where frames go: an SDL window, an offscreen software target, or nowhere. The painter hands
// finished triangle batches to the backend; everything above it is backend-independent.
#pragma once

#include <SDL2/SDL_render.h>

#include <string>

#include "platform/engine/Math.h"

namespace engine {

class TextCache;
struct TextTexture;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // The game screen in pixels (a window's logical size, not its size on the desktop).
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Physical pixels per screen pixel: below 1 when a window shows the screen smaller.
    virtual float outputScale() const { return 1.0f; }
    virtual float dpi() const;

    // Starts a frame cleared to `background`; false when this backend draws nothing.
    virtual bool BeginFrame(Color background) = 0;
    // Triangles in top-left pixel coordinates, optionally textured by a text from this backend's
    // text cache.
    virtual void DrawTriangles(const SDL_Vertex* vertices, int vertexCount, const int* indices,
                               int indexCount, const TextTexture* texture) = 0;
    virtual void EndFrame() = 0;

    // Null when the backend cannot draw text.
    virtual TextCache* texts() { return nullptr; }
    // Writes what the last frame drew as a PNG file; false (logged) when it cannot.
    virtual bool SaveScreenshot(const std::string& path);
    // The colour of one pixel of the last frame, origin at the bottom left (transparent black when
    // the backend keeps no pixels).
    virtual Color ReadPixel(int x, int y);
};

}  // namespace engine
