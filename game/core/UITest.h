// Tells whether the pointer is over a user-interface element, so drawing ignores presses and drags
// on buttons. One instance lives across scene loads.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/RaycastResult.h"

class UITest : public engine::Behaviour {
public:
    static constexpr const char* UI_LAYER_NAME = "UI";

    static inline engine::Ref<UITest> Instance;

    int UILayer = -1;

    bool IsPointerOverUIElement() const;

    void Awake() override;
    void Start() override;

private:
    // Reused every frame the line is drawn, so the query allocates nothing once it has grown.
    mutable std::vector<engine::RaycastResult> _results;
};
