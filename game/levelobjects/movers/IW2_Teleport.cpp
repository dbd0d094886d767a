// Moves the object that carries the entering collider; its body follows the transform and keeps
// its velocity.
#include "game/levelobjects/movers/IW2_Teleport.h"

#include "game/core/PlayerTag.h"
#include "platform/engine/GameObject.h"

void IW2_Teleport::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!targetToTele || !other.gameObject()->CompareTag(PLAYER_TAG)) return;
    other.transform()->SetPosition(targetToTele->position());
}
