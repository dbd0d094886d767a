// The canvas scale for a screen size.
#include "platform/ui/CanvasScaler.h"

#include <cmath>

namespace engine {

float CanvasScaler::ComputeScaleFactor(int screenWidth, int screenHeight) const {
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    // Keeps the ratios below positive, as a logarithm needs.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0)
        return 1.0f;
    const float logWidth = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
    const float logHeight = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
    // A 2160 x 1920 screen against 1080 x 1920 gives logs 1 and 0; match 0.5 yields exp2(0.5),
    // about 1.41, where averaging the ratios would give 1.5.
    return std::exp2(Mathf::Lerp(logWidth, logHeight, matchWidthOrHeight));
}

}  // namespace engine
