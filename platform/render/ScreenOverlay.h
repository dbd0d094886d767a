// Something drawn over the world in screen pixels after every world renderer: UI canvases and
// full-screen overlays register here, so the render module needs to know nothing about them.
// Lower orders are drawn first; equal orders in registration order.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Painter;

class ScreenOverlay {
public:
    virtual ~ScreenOverlay();
    virtual int OverlayOrder() const = 0;
    virtual void DrawOverlay(Painter& painter) = 0;

    static void Register(ScreenOverlay* overlay);
    static void Unregister(ScreenOverlay* overlay);
    static const std::vector<ScreenOverlay*>& All() { return s_overlays; }
    uint64_t overlaySerial() const { return _serial; }

private:
    static inline std::vector<ScreenOverlay*> s_overlays;
    static inline uint64_t s_nextSerial = 1;
    uint64_t _serial = 0;
};

}  // namespace engine
