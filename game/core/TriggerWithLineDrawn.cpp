// Reacts once: later contacts with the line are ignored even while the character still exists.
#include "game/core/TriggerWithLineDrawn.h"

#include "game/core/DangerContact.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ProjectSettings.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"

// Start turns the layer name into the number that each contact is compared with. LinesDrawer gives
// its line that layer only on release, so a line still being drawn does not match.
void TriggerWithLineDrawn::Start() {
    layerLineDrawn = engine::LayerMask::NameToLayer("LineDrawn");
}

void TriggerWithLineDrawn::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.collider || collision.collider->gameObject()->layer() != layerLineDrawn || !canCol) return;
    engine::Log::Info(DangerContact::LOG_LINE_DRAWN);
    // Cleared ahead of the calls below, so a contact arriving while they run already fails the
    // test above.
    canCol = false;
    DangerContact::PlayDeathFeedback();
    ShowDeathEffect();
    DangerContact::LoseLevel();
    engine::Destroy(gameObject());
}
