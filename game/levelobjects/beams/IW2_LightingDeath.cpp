// The push is always along +x, whatever the direction of the strike.
#include "game/levelobjects/beams/IW2_LightingDeath.h"

void IW2_LightingDeath::StartThunder() {
    const std::optional<engine::Vector2> push =
        canForce ? std::optional<engine::Vector2>({forceSpeed, 0}) : std::nullopt;
    StrikeCharacter(thunderLine.Get(), thunderColor, dir, transform()->position(), push);
}
