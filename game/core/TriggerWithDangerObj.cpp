// Kills on a collision with an object marked dangerous.
#include "game/core/TriggerWithDangerObj.h"

#include "game/core/DangerContact.h"
#include "game/core/DangerObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"

// Looks for the DangerObject component on the collider that was hit; a contact without a collider
// or without that component changes nothing. The loss is reported before the inherited DieHere
// runs, which comes last.
void TriggerWithDangerObj::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.collider || !collision.collider->GetComponent<DangerObject>()) return;
    DangerContact::PlayDeathFeedback();
    engine::Log::Info(DangerContact::LOG_DANGER_OBJECT);
    DangerContact::LoseLevel();
    DieHere();
}
