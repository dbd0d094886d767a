// The figure is usually the balloon's child: it is detached first so that it survives the balloon.
#include "game/levelobjects/projectiles/Ballon21.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"

void Ballon21::DestroyBallon() {
    if (engine::Rigidbody2D* figure = man.Get()) {
        engine::Transform* t = figure->transform();
        if (t->parent()) t->SetParent(nullptr, true);
        figure->SetBodyType(engine::RigidbodyType2D::Dynamic);
    }
    engine::Destroy(gameObject());
}
