// A box collider, optionally with rounded corners (edgeRadius grows it outward).
#pragma once

#include "platform/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    Vector2 size() const { return _size; }
    void SetSize(Vector2 size);
    float edgeRadius() const { return _edgeRadius; }
    void SetEdgeRadius(float radius);

protected:
    void BuildShapes(ShapeBuilder& builder) override;

private:
    friend void RegisterPhysicsTypes();
    Vector2 _size{1, 1};
    float _edgeRadius = 0;
};

}  // namespace engine
