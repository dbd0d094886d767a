// The backend that draws nothing.
#include "platform/render/NullBackend.h"

#include <algorithm>

namespace engine {

NullBackend::NullBackend(int width, int height) : _width(std::max(1, width)), _height(std::max(1, height)) {}

bool NullBackend::BeginFrame(Color) {
    ++_frames;
    return false;
}

}  // namespace engine
