// The orbit is a rotation of the world position about the target plus the same turn of the
// object's own angle, as a transform rotated about a point turns.
#include "game/levelobjects/movers/sun36.h"

#include "game/levelobjects/common/LineLayer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider2D.h"

void sun36::Awake() {
    _lineLayer = LineLayer::Lookup();
}

void sun36::Update() {
    if (!canRotate || !target) return;
    const float degrees = angleSpeed * engine::Time::deltaTime();
    engine::Transform* t = transform();
    const engine::Vector3 centre = target->position();
    const engine::Vector3 p = t->position();
    const engine::Vector2 offset = engine::Rotate(engine::Vector2(p.x - centre.x, p.y - centre.y), degrees);
    t->SetPosition({centre.x + offset.x, centre.y + offset.y, p.z});
    t->SetRotationZ(t->rotationZ() + degrees);
}

// The collider's own object decides, as the orbiting sun is stopped by the line's colliders.
void sun36::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (_lineLayer < 0 || !collision.collider || collision.collider->gameObject()->layer() != _lineLayer)
        return;
    _stopped = true;
    canRotate = false;
}

void sun36::StartMoving() {
    canRotate = !_stopped;
}
