// Moves its transform, not its body, by speed × fixed step. The character it hits falls under full
// gravity from then on.
#include "game/levelobjects/movers/BladeSaw95.h"

#include "game/core/PlayerTag.h"
#include "game/levelobjects/common/LineLayer.h"
#include "game/levelobjects/movers/SawSpin.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

void BladeSaw95::Awake() {
    _lineLayer = LineLayer::Lookup();
}

void BladeSaw95::OnStart() {
    SawSpin::Start(transform());
}

void BladeSaw95::FixedUpdate() {
    if (!canMoving) return;
    transform()->SetPosition(transform()->position() + speed * engine::Time::deltaTime());
}

void BladeSaw95::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (LineLayer::IsOn(collision, _lineLayer)) {
        _stopped = true;
        canMoving = false;
        return;
    }
    if (collision.collider && collision.collider->gameObject()->CompareTag(PLAYER_TAG)) {
        speed.x = -speed.x;
        if (collision.rigidbody) collision.rigidbody->SetGravityScale(1);
    }
}

// A stop on the line is final, even one that came before the line was finished.
void BladeSaw95::StartMoving() {
    canMoving = !_stopped;
}
