// Implemented by behaviours that react to a click: the pointer went down and came up over the
// same object (or its children).
#pragma once

#include "platform/ui/PointerEventData.h"

namespace engine {

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

}  // namespace engine
