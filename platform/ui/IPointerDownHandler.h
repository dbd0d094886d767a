// Implemented by behaviours that react when the pointer goes down on their object (or a child).
#pragma once

#include "platform/ui/PointerEventData.h"

namespace engine {

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

}  // namespace engine
