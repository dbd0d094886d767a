// The overlay registry.
#include "platform/render/ScreenOverlay.h"

#include <algorithm>

namespace engine {

// Keeps the list of live overlays, each at most once: registering again changes nothing, while
// leaving and coming back gives a new serial and so the last place among equal orders.
ScreenOverlay::~ScreenOverlay() {
    Unregister(this);
}

void ScreenOverlay::Register(ScreenOverlay* overlay) {
    if (!overlay || std::find(s_overlays.begin(), s_overlays.end(), overlay) != s_overlays.end()) return;
    overlay->_serial = s_nextSerial++;
    s_overlays.push_back(overlay);
}

void ScreenOverlay::Unregister(ScreenOverlay* overlay) {
    std::erase(s_overlays, overlay);
}

}  // namespace engine
