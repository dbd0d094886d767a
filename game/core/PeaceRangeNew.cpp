// Only the character's own colliders count; anything else may come and go.
#include "game/core/PeaceRangeNew.h"

#include "game/core/DangerContact.h"
#include "game/core/PlayerTag.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider2D.h"

void PeaceRangeNew::OnTriggerExit2D(engine::Collider2D& other) {
    if (!other.CompareTag(PLAYER_TAG)) return;
    DangerContact::PlayDeathFeedback();
    engine::Log::Info(DangerContact::LOG_DANGER_OBJECT);
    DangerContact::LoseLevel();
}
