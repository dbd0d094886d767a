// The stop is timed in real time and the waits between drops in game time, so the rain lasts
// about as long whatever the time scale while its rhythm follows the game.
#include "game/levelobjects/creatures/NewRain.h"

#include "game/core/LevelRandom.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweens.h"

void NewRain::StartRainning() {
    // Bound to this component: dropped unheard if the rain is gone first.
    engine::Tweens::DelayedCall(this, RAIN_SECONDS, [this] { canDrop = false; });
    StartCoroutine(Rain());
}

// The drop follows every wait, so one more can fall up to a second after the rain has stopped.
engine::Routine NewRain::Rain() {
    while (canDrop) {
        co_await engine::WaitForSeconds{LevelRandom::Value() * MAX_DROP_WAIT};
        Drop();
    }
}

void NewRain::Drop() {
    if (!rainDropPrefaps.IsSet()) return;
    const engine::Vector3 at = transform()->position();
    const float x = at.x + LevelRandom::Range(-valueX, valueX);
    const float y = at.y + LevelRandom::Range(-valueY, valueY);
    rainDropPrefaps.Instantiate(engine::Vector3(x, y, 0), engine::Vector3{});
}
