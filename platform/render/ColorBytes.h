// Colour components between the 0..1 floats of the engine and the bytes of pixels and vertices.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/engine/Math.h"

namespace engine {

inline uint8_t ColorToByte(float v) {
    return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
}

}  // namespace engine
