// The pop-in the screens share: elements hidden at scale 0 at once, then grown back to full size
// one after another in a single sequence bound to its owner, so it ends with the owner.
#pragma once

#include <vector>

#include "platform/engine/Object.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/RectTransform.h"

enum class PopInEase {
    // Every element bounces by itself.
    EachElement,
    // The elements grow with the default ease and the bounce is applied to the whole sequence.
    WholeSequence,
};

// An empty list gives no sequence (an inactive handle).
engine::Sequence PopIn(engine::Object* owner, const std::vector<engine::Ref<engine::RectTransform>>& elements,
                       float secondsEach, PopInEase ease);
