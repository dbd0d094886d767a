// Defaults for backends that keep no pixels.
#include "platform/render/RenderBackend.h"

#include "platform/engine/Log.h"
#include "platform/render/Screen.h"

namespace engine {

float RenderBackend::dpi() const {
    return Screen::DEFAULT_DPI;
}

bool RenderBackend::SaveScreenshot(const std::string& path) {
    Log::Errorf("Screenshot '{}' not written: this backend keeps no pixels", path);
    return false;
}

Color RenderBackend::ReadPixel(int /*x*/, int /*y*/) {
    return Color::clear();
}

}  // namespace engine
