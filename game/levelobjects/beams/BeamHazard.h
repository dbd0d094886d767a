// The shell the deadly beams share (Hand45, Tongue66, Lighting17, IW2_LightingDeath): a hidden
// death effect owned from creation, and one strike when the line is finished that kills the
// character if the ray meets it. Each beam only says how it strikes.
#pragma once

#include <optional>

#include "game/levelobjects/common/LineFinishedBehaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/render/LineRenderer.h"

class BeamHazard : public LineFinishedBehaviour {
public:
    engine::Ref<engine::GameObject> desVfx;

    void Awake() override;

protected:
    // The strike of BeamStrike::Strike; when it meets the character, BeamStrike::KillCharacter
    // with this beam's death effect, and the death sound where `deathSound` is set.
    void StrikeCharacter(engine::LineRenderer* beam, const engine::Gradient& color, engine::Vector2 direction,
                         engine::Vector3 beamStart, std::optional<engine::Vector2> push = std::nullopt,
                         bool deathSound = false);
};
