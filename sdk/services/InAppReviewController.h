// The rate button's side of the in-app review: prepares a review before its first frame and
// launches it when pressed.
#pragma once

#include "platform/engine/Component.h"

namespace NimbrelFoundation::Util {

class InAppReviewController : public engine::Behaviour {
public:
    void Start() override;
    bool UsesFrameCallbacks() const override { return false; }

    void StartReview();
};

}  // namespace NimbrelFoundation::Util
