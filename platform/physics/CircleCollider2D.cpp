/*
 * Builds one Box2D circle from a radius, which is checked when building, not when set.
 */
#include "platform/physics/CircleCollider2D.h"

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
    if (radius == _radius) return;
    _radius = radius;
    MarkShapeChanged();
}

void CircleCollider2D::BuildShapes(ShapeBuilder& builder) {
    // Written as a negation so that NaN fails as well.
    if (!(_radius > 0)) {
        builder.Fail("the radius must be above 0");
        return;
    }
    builder.AddCircle(builder.ToBody({0, 0}), builder.ScaleRadius(_radius));
}

}  // namespace engine
