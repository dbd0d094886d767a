// Silent: the loss is the only feedback of this strike.
#include "game/levelobjects/beams/Lighting17.h"

namespace {
constexpr engine::Vector2 DIRECTION{0, -1};
}  // namespace

void Lighting17::StartThunder() {
    StrikeCharacter(thunderLine.Get(), thunderColor, DIRECTION, transform()->position());
}
