// The tutorial hand: slides along the stroke the player should draw, rests, jumps back and slides
// again until the player's line is finished, then disappears for the rest of the level.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Sequence.h"

namespace engine {
class SpriteRenderer;
}

class HandTutorial : public engine::Behaviour {
public:
    static constexpr float REST_SECONDS = 0.25f;

    // The first two are the start and end of the stroke; later entries are not used.
    std::vector<engine::Ref<engine::Transform>> point;
    float timeMove = 0;
    engine::Ref<engine::SpriteRenderer> visual;
    engine::Sequence mySequence;

    void HideHand();

    void Start() override;
    void OnDestroy() override;

private:
    void HandMoveLoop();
};
