// The spurt: one impulse on the lava's own body once the line is finished.
#include "game/levelobjects/creatures/Lava91.h"

#include "game/levelobjects/common/LevelBody.h"
#include "platform/engine/GameObject.h"

// The body keeps the type the level template gave it until the spurt.
void Lava91::Awake() {
    rb = GetComponent<engine::Rigidbody2D>();
}

void Lava91::StartPhun() {
    LevelBody::Release(rb.Get(), forceDir);
}
