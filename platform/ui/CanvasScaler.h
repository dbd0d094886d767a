// Sizes a canvas for the screen it is shown on: the layout is made for a reference resolution
// (the 1080 x 1920 portrait screen) and scaled by a blend, in log space, of the width ratio and
// the height ratio (match 0 = width only, 1 = height only).
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler : public Behaviour {
public:
    CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.0f;
    // The scale in constant pixel size mode.
    float scaleFactor = 1.0f;

    // Screen pixels per canvas unit on a screen of this size.
    float ComputeScaleFactor(int screenWidth, int screenHeight) const;
};

}  // namespace engine
