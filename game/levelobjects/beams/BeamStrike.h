// The strike every beam hazard shares: one ray of at most 100 units from the source, a two-point
// beam to whatever the ray meets, an optional push on the body it meets, and after a kill the
// same ray again so that the beam ends where the victim stood.
#pragma once

#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/render/LineRenderer.h"

class BeamStrike {
public:
    static constexpr float MAX_DISTANCE = 100.0f;

    BeamStrike() = delete;

    // Casts the ray from the source's position over the default query layers and draws the beam
    // from `beamStart` (a ray meeting nothing leaves point 1 as the level placed it), gives the
    // body of the object met the impulse `push` where there is one, and colours the beam.
    // Returns the object met, or null.
    static engine::GameObject* Strike(const engine::Component& source, engine::LineRenderer* beam,
                                      const engine::Gradient& color, engine::Vector2 direction,
                                      engine::Vector3 beamStart,
                                      std::optional<engine::Vector2> push = std::nullopt);
    // After a hit on the target: the same ray again, the beam from the source's position to the
    // new hit point. The victim is removed at the end of the frame, so the ray still ends on it.
    static void Redraw(const engine::Component& source, engine::LineRenderer* beam,
                       engine::Vector2 direction);
    // The character was met: the death effect (may be null) at its position and rotation, its
    // removal, the redrawn beam, the death sound where the member has one, and the lost level.
    static void KillCharacter(const engine::Component& source, engine::LineRenderer* beam,
                              engine::Vector2 direction, engine::GameObject* deathEffect,
                              engine::GameObject& victim, bool deathSound);
};
