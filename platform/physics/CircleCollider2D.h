// A circle collider.
#pragma once

#include "platform/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return _radius; }
    // Stores any value, even a negative one; BuildShapes later refuses a radius that is not above
    // 0.
    void SetRadius(float radius);

protected:
    void BuildShapes(ShapeBuilder& builder) override;

private:
    friend void RegisterPhysicsTypes();
    float _radius = 0.5f;
};

}  // namespace engine
