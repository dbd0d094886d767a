// What a world renderer is handed when it draws: the painter and the camera's view of the world.
#pragma once

#include "platform/render/Affine2.h"
#include "platform/render/Painter.h"

namespace engine {

class Camera;

struct RenderContext {
    Painter& painter;
    const Camera& camera;
    // World units to screen pixels, shake included.
    Affine2 worldToScreen;
    float pixelsPerUnit = 1;
    // The world box the screen shows (a little generous), for skipping what is off screen.
    Rect visibleWorld;

    bool MayBeVisible(const Rect& worldBox) const {
        return worldBox.x <= visibleWorld.x + visibleWorld.width &&
               worldBox.x + worldBox.width >= visibleWorld.x &&
               worldBox.y <= visibleWorld.y + visibleWorld.height &&
               worldBox.y + worldBox.height >= visibleWorld.y;
    }
};

}  // namespace engine
