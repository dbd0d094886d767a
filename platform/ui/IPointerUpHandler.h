// Implemented by behaviours that react when the pointer that went down on their object comes up.
#pragma once

#include "platform/ui/PointerEventData.h"

namespace engine {

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

}  // namespace engine
