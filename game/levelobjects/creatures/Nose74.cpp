// Growth and return come from the shared outward-and-back helper; the nose adds the cut-short on
// contact and the balloon pop.
#include "game/levelobjects/creatures/Nose74.h"

#include "game/levelobjects/creatures/Balloon74.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"

void Nose74::StartScale() {
    _outAndBack.GoOut(transform(), targetPos, targetScale, timeToScale, originPos, originScale);
}

// Before the line is finished no origin is stored and the nose has not moved, so a bump then
// leaves it where it is rather than sending it to a zero position and scale.
void Nose74::OnCollisionEnter2D(const engine::Collision2D&) {
    _outAndBack.CutShort(transform(), timeToScale, originPos, originScale);
}

void Nose74::OnTriggerEnter2D(engine::Collider2D& other) {
    if (auto* balloon = other.gameObject()->GetComponent<Balloon74>()) balloon->DestroyBallon();
}
