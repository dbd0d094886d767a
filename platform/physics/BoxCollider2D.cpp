/*
 * Turns a size and an edge radius into one Box2D polygon. The setters ignore an equal value and
 * otherwise only mark the shape changed; BuildShapes does the work later.
 */
#include "platform/physics/BoxCollider2D.h"

#include <array>
#include <cmath>

namespace engine {

void BoxCollider2D::SetSize(Vector2 size) {
    if (size == _size) return;
    _size = size;
    MarkShapeChanged();
}

void BoxCollider2D::SetEdgeRadius(float radius) {
    if (radius == _edgeRadius) return;
    _edgeRadius = radius;
    MarkShapeChanged();
}

void BoxCollider2D::BuildShapes(ShapeBuilder& builder) {
    // The sign of the size is dropped: (-2, 1) gives half extents 1 and 0.5.
    const float hx = std::fabs(_size.x) * 0.5f, hy = std::fabs(_size.y) * 0.5f;
    const std::array<Vector2, 4> corners{builder.ToBody({-hx, -hy}), builder.ToBody({hx, -hy}),
                                         builder.ToBody({hx, hy}), builder.ToBody({-hx, hy})};
    if (!builder.AddPolygon(corners, builder.ScaleRadius(std::fmax(_edgeRadius, 0.0f))))
        builder.Fail("the size is too small for a box (at least 0.005 on each side)");
}

}  // namespace engine
