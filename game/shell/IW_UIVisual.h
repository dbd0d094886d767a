// Pops a screen's buttons in once, one after another, with one bounce over the whole run.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/RectTransform.h"

class IW_UIVisual : public engine::Behaviour {
public:
    static constexpr float SECONDS_EACH = 0.25f;

    // Set from data.
    std::vector<engine::Ref<engine::RectTransform>> buttonElements;

    void Start() override;
    bool UsesFrameCallbacks() const override { return false; }
};
