// Independent of the finished line: every new contact with a "ColCall" collider fires again.
#include "game/levelobjects/activation/IW4_CallOnCollision.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"

void IW4_CallOnCollision::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (collision.collider && collision.collider->gameObject()->CompareTag(CALL_TAG))
        CallAfterCollision.Invoke();
}
