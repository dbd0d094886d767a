// The beam starts at its renderer's object (the mouth), and whatever it meets is pushed to the
// right; after a kill it is redrawn from the source itself.
#include "game/levelobjects/beams/Tongue66.h"

#include "game/levelobjects/beams/BeamStrike.h"
#include "game/levelobjects/projectiles/LevelEffects.h"

namespace {
constexpr engine::Vector2 DIRECTION{1, 0};
constexpr engine::Vector2 PUSH{10, 0};
}  // namespace

void Tongue66::Awake() {
    desVfx = LevelEffects::PrepareHidden(LevelEffects::DEATH_FX_PATH);
}

void Tongue66::Start() {
    _lineFinished.Bind(this, &Tongue66::StartTongue);
}

void Tongue66::OnDestroy() {
    _lineFinished.Unbind();
}

void Tongue66::StartTongue() {
    engine::LineRenderer* beam = tongueLine.Get();
    const engine::Vector3 start = beam ? beam->transform()->position() : transform()->position();
    engine::GameObject* met = BeamStrike::Strike(*this, beam, tongueColor, DIRECTION, start, PUSH);
    if (!met || !met->CompareTag(BeamStrike::PLAYER_TAG)) return;
    BeamStrike::KillCharacter(*this, beam, DIRECTION, desVfx.Get(), *met, true);
}
