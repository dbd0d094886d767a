// The shove applies at any time. The cut-short return needs the origin stored when the line was
// finished; before that the object still stands at its origin, so an early contact leaves it be
// instead of sending it to the zero position and scale.
#include "game/levelobjects/movers/IW2_ScalingMove.h"

#include "platform/physics/Rigidbody2D.h"

void IW2_ScalingMove::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (canForce && collision.rigidbody)
        collision.rigidbody->AddForce({forceSpeed, 0}, engine::ForceMode2D::Impulse);
    _outAndBack.CutShort(transform(), timeToScale, originPos, originScale);
}
