// The push is always along +x, whatever the direction of the strike.
#include "game/levelobjects/beams/IW2_LightingDeath.h"

#include "game/levelobjects/beams/BeamStrike.h"
#include "game/levelobjects/projectiles/LevelEffects.h"

void IW2_LightingDeath::Awake() {
    desVfx = LevelEffects::PrepareHidden(LevelEffects::DEATH_FX_PATH);
}

void IW2_LightingDeath::Start() {
    _lineFinished.Bind(this, &IW2_LightingDeath::StartThunder);
}

void IW2_LightingDeath::OnDestroy() {
    _lineFinished.Unbind();
}

void IW2_LightingDeath::StartThunder() {
    engine::LineRenderer* beam = thunderLine.Get();
    engine::GameObject* met =
        BeamStrike::Strike(*this, beam, thunderColor, dir, transform()->position(),
                           canForce ? std::optional<engine::Vector2>({forceSpeed, 0}) : std::nullopt);
    if (!met || !met->CompareTag(BeamStrike::PLAYER_TAG)) return;
    BeamStrike::KillCharacter(*this, beam, dir, desVfx.Get(), *met, false);
}
