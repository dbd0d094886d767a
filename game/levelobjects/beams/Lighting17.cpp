// Silent: the loss is the only feedback of this strike.
#include "game/levelobjects/beams/Lighting17.h"

#include "game/levelobjects/beams/BeamStrike.h"
#include "game/levelobjects/projectiles/LevelEffects.h"

namespace {
constexpr engine::Vector2 DIRECTION{0, -1};
}  // namespace

void Lighting17::Awake() {
    desVfx = LevelEffects::PrepareHidden(LevelEffects::DEATH_FX_PATH);
}

void Lighting17::Start() {
    _lineFinished.Bind(this, &Lighting17::StartThunder);
}

void Lighting17::OnDestroy() {
    _lineFinished.Unbind();
}

void Lighting17::StartThunder() {
    engine::LineRenderer* beam = thunderLine.Get();
    engine::GameObject* met =
        BeamStrike::Strike(*this, beam, thunderColor, DIRECTION, transform()->position());
    if (!met || !met->CompareTag(BeamStrike::PLAYER_TAG)) return;
    BeamStrike::KillCharacter(*this, beam, DIRECTION, desVfx.Get(), *met, false);
}
