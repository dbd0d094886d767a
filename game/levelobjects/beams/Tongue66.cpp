// The beam starts at its renderer's object (the mouth), and whatever it meets is pushed to the
// right; after a kill it is redrawn from the source itself.
#include "game/levelobjects/beams/Tongue66.h"

namespace {
constexpr engine::Vector2 DIRECTION{1, 0};
constexpr engine::Vector2 PUSH{10, 0};
}  // namespace

void Tongue66::StartTongue() {
    engine::LineRenderer* beam = tongueLine.Get();
    const engine::Vector3 start = beam ? beam->transform()->position() : transform()->position();
    StrikeCharacter(beam, tongueColor, DIRECTION, start, PUSH, true);
}
