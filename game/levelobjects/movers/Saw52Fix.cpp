// Only the horizontal velocity is replaced; the body keeps falling or rising as it did.
#include "game/levelobjects/movers/Saw52Fix.h"

#include "platform/physics/Rigidbody2D.h"

void Saw52Fix::OnCollisionEnter2D(const engine::Collision2D& collision) {
    engine::Rigidbody2D* body = collision.rigidbody;
    if (body) body->SetVelocity({velocityForce, body->velocity().y});
}
