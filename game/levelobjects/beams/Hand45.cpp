// The hand's beam is hidden in the level until it reaches out.
#include "game/levelobjects/beams/Hand45.h"

#include "game/levelobjects/beams/BeamStrike.h"
#include "game/levelobjects/projectiles/LevelEffects.h"

namespace {
constexpr engine::Vector2 DIRECTION{-1, 0};
}  // namespace

void Hand45::Awake() {
    desVfx = LevelEffects::PrepareHidden(LevelEffects::DEATH_FX_PATH);
}

void Hand45::Start() {
    _lineFinished.Bind(this, &Hand45::StartTongue);
}

void Hand45::OnDestroy() {
    _lineFinished.Unbind();
}

void Hand45::StartTongue() {
    engine::LineRenderer* beam = tongueLine.Get();
    if (beam) beam->SetEnabled(true);
    engine::GameObject* met =
        BeamStrike::Strike(*this, beam, tongueColor, DIRECTION, transform()->position());
    if (!met || !met->CompareTag(BeamStrike::PLAYER_TAG)) return;
    BeamStrike::KillCharacter(*this, beam, DIRECTION, desVfx.Get(), *met, false);
}
