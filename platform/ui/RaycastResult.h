// One UI element under a screen point, as the event system's raycast reports it.
#pragma once

#include "platform/engine/Math.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    int sortingOrder = 0;
    // Position of the element in its canvas's drawing order (higher is drawn later).
    int depth = 0;
    Vector2 screenPosition;
};

}  // namespace engine
