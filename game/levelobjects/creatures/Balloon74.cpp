// The pop: the hanging object is handed to gravity before the balloon goes.
#include "game/levelobjects/creatures/Balloon74.h"

#include "platform/engine/Engine.h"

void Balloon74::DestroyBallon() {
    if (rb) rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
    engine::Destroy(gameObject());
}
