// The hand's beam is hidden in the level until it reaches out.
#include "game/levelobjects/beams/Hand45.h"

namespace {
constexpr engine::Vector2 DIRECTION{-1, 0};
}  // namespace

void Hand45::StartTongue() {
    engine::LineRenderer* beam = tongueLine.Get();
    if (beam) beam->SetEnabled(true);
    StrikeCharacter(beam, tongueColor, DIRECTION, transform()->position());
}
