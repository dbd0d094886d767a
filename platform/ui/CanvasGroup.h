// Fades, disables or makes click-through a whole UI subtree at once: the alphas of nested groups
// multiply, and a group that does not block raycasts hides its subtree from the event system.
#pragma once

#include "platform/engine/Component.h"

namespace engine {

class CanvasGroup : public Behaviour {
public:
    ~CanvasGroup() override;

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Starts afresh instead of combining with the groups above.
    bool ignoreParentGroups = false;

    void SetAlpha(float a) { alpha = a; }

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine
