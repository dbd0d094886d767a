// A collider for one simple polygon path (any winding, convex or not); it is split into the convex
// pieces Box2D simulates.
#pragma once

#include <vector>

#include "platform/physics/Collider2D.h"

namespace engine {

class PolygonCollider2D : public Collider2D {
public:
    const std::vector<Vector2>& points() const { return _points; }
    void SetPoints(std::vector<Vector2> points);

protected:
    void BuildShapes(ShapeBuilder& builder) override;

private:
    friend void RegisterPhysicsTypes();
    std::vector<Vector2> _points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
