// Pops a panel's elements in one after another, each with its own bounce, every time the panel is
// shown.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/RectTransform.h"

class IW_PanelScaleFx : public engine::Behaviour {
public:
    // Set from data.
    std::vector<engine::Ref<engine::RectTransform>> visualElements;
    float timeVisualize = 0.25f;

    void OnEnable() override;
    void OnDisable() override;
    bool UsesFrameCallbacks() const override { return false; }

private:
    engine::Sequence _sequence;
};
