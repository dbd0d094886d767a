// The pointer as the event system hands it to UI handlers.
#pragma once

#include "platform/engine/Math.h"

namespace engine {

class GameObject;

struct PointerEventData {
    // Screen pixels, origin at the bottom left.
    Vector2 position;
    Vector2 pressPosition;
    // The object that received the press, while the pointer is down.
    GameObject* pointerPress = nullptr;
};

}  // namespace engine
