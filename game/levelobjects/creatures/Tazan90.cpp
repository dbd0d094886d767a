// Out to the far end on the finished line, then fling and swing home in half the time.
#include "game/levelobjects/creatures/Tazan90.h"

#include "platform/tween/Tweens.h"

using engine::Tweens;

void Tazan90::OnStart() {
    originTransform = transform()->position();
}

void Tazan90::StartTravel() {
    if (!target) return;
    Tweens::Move(transform(), target->position(), timeTravel).OnComplete([self = engine::Ref<Tazan90>(this)] {
        if (self) self->StartAction();
    });
}

void Tazan90::StartAction() {
    if (man) {
        // A body under the swinger would still be dragged along by the swing back: it becomes the
        // swinger's sibling, staying in the level's tree.
        engine::Transform* figure = man->transform();
        if (figure != transform() && figure->IsChildOf(transform()))
            figure->SetParent(transform()->parent(), true);
        man->SetBodyType(engine::RigidbodyType2D::Dynamic);
    }
    Tweens::Move(transform(), originTransform, timeTravel * 0.5f);
    if (man) man->AddTorque(torqueForce, engine::ForceMode2D::Impulse);
}
