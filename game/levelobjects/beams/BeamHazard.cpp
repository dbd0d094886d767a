// The death effect is made at creation so that the strike costs no load.
#include "game/levelobjects/beams/BeamHazard.h"

#include "game/core/PlayerTag.h"
#include "game/levelobjects/beams/BeamStrike.h"
#include "game/levelobjects/common/LevelEffects.h"

// Prepares one hidden death effect in Awake and spends it in StrikeCharacter, which goes on to the
// kill only when the struck object carries PLAYER_TAG.
void BeamHazard::Awake() {
    desVfx = LevelEffects::PrepareHidden(LevelEffects::DEATH_FX_PATH);
}

void BeamHazard::StrikeCharacter(engine::LineRenderer* beam, const engine::Gradient& color,
                                 engine::Vector2 direction, engine::Vector3 beamStart,
                                 std::optional<engine::Vector2> push, bool deathSound) {
    engine::GameObject* met = BeamStrike::Strike(*this, beam, color, direction, beamStart, push);
    // Only the nearest object is returned, so a drawn line in front of the character fails the tag
    // test.
    if (!met || !met->CompareTag(PLAYER_TAG)) return;
    BeamStrike::KillCharacter(*this, beam, direction, desVfx.Get(), *met, deathSound);
}
