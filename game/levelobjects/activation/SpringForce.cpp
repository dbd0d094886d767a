// No tag or layer filter: the line, the character and loose objects are pushed alike; colliders
// without a body (walls, floors) are left alone.
#include "game/levelobjects/activation/SpringForce.h"

#include "platform/physics/Rigidbody2D.h"

void SpringForce::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (collision.rigidbody) collision.rigidbody->AddForce(forcedDir, engine::ForceMode2D::Impulse);
}
