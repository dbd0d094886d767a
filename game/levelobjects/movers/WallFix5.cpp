// Joining "LineDrawn" makes other walls and hazards treat this wall as the drawn line. The limit
// test comes before the step, so the wall overshoots limitPos by less than one frame's move.
#include "game/levelobjects/movers/WallFix5.h"

#include "game/levelobjects/common/LineLayer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

void WallFix5::Awake() {
    lineDrawn = LineLayer::Lookup();
}

void WallFix5::OnStart() {
    isLeft = speedX > 0;
}

void WallFix5::Update() {
    if (!canMoving) return;
    engine::Transform* t = transform();
    const float step = speedX * engine::Time::deltaTime();
    engine::Vector3 p = t->position();
    if (p.x < limitPos && isLeft) {
        p.x += step;
        t->SetPosition(p);
    }
    p = t->position();
    if (p.x > limitPos && !isLeft) {
        p.x += step;
        t->SetPosition(p);
    }
}

void WallFix5::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!LineLayer::IsOn(collision, lineDrawn)) return;
    _stopped = true;
    canMoving = false;
}

void WallFix5::StartMoving() {
    canMoving = !_stopped;
    if (lineDrawn >= 0) gameObject()->SetLayer(lineDrawn);
}
