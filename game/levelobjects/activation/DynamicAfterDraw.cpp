// The body is never made kinematic here: the level template decides how it waits.
#include "game/levelobjects/activation/DynamicAfterDraw.h"

#include "game/levelobjects/common/LevelBody.h"
#include "platform/engine/GameObject.h"

void DynamicAfterDraw::Awake() {
    rb = GetComponent<engine::Rigidbody2D>();
}

void DynamicAfterDraw::SwitchBodyType() {
    LevelBody::Release(rb.Get());
}
