// What a UI graphic is handed when it draws: where its rectangle is on the screen and how faded
// and how finely its canvas is shown.
#pragma once

#include "platform/engine/Math.h"
#include "platform/render/Affine2.h"
#include "platform/render/Painter.h"

namespace engine {

struct GraphicContext {
    Painter& painter;
    // The element's local space (canvas units, origin at its pivot) to screen pixels.
    Affine2 toScreen;
    // The element's rectangle in its local space.
    Rect rect;
    // Product of the alphas of the canvas groups above it.
    float alpha = 1;
    // Output pixels per canvas unit, without the element's own scale: text is rasterised at this
    // density so scale animations never re-render it.
    float pixelScale = 1;
};

}  // namespace engine
