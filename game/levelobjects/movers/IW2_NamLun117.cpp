// The sign flips on every contact, also before the line is finished (it just does not move yet).
#include "game/levelobjects/movers/IW2_NamLun117.h"

#include "game/levelobjects/common/LineLayer.h"

void IW2_NamLun117::Awake() {
    IW2_Saw::Awake();
    _lineLayer = LineLayer::Lookup();
}

void IW2_NamLun117::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (LineLayer::IsOn(collision, _lineLayer)) _speed = -_speed;
}
