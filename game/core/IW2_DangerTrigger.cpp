// Kills on entering (or being entered by) a danger zone.
#include "game/core/IW2_DangerTrigger.h"

#include "game/core/DangerContact.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider2D.h"

void IW2_DangerTrigger::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.CompareTag(DANGER_TAG)) return;
    DangerContact::PlayDeathFeedback();
    engine::Log::Info(DangerContact::LOG_DANGER_OBJECT);
    DangerContact::LoseLevel();
    DieHere();
}
