/*
 * Keeps a path of points in the collider's own space and maps each onto the body when shapes are
 * built; a more exact problem already reported inside AddPolygon wins over the general message
 * here.
 */
#include "platform/physics/PolygonCollider2D.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/ShapeGeometry.h"

namespace engine {

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    _points = std::move(points);
    MarkShapeChanged();
}

void PolygonCollider2D::BuildShapes(ShapeBuilder& builder) {
    std::vector<Vector2> mapped;
    mapped.reserve(_points.size());
    for (Vector2 p : _points) mapped.push_back(builder.ToBody(p));
    if (!builder.AddPolygon(mapped))
        builder.Fail("the points enclose no area (give at least 3 points, 0.005 apart, not on one line)");
}

}  // namespace engine
