// The stop area ends the drive for good; the simulation carries the body on from there.
#include "game/levelobjects/movers/Player85Fix.h"

#include "platform/engine/GameObject.h"

void Player85Fix::Update() {
    Drive(true);
}

void Player85Fix::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.gameObject()->CompareTag(STOP_TAG)) StopForGood();
}
