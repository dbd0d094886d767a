// One drawn line: accepted points with a circle collider each, the renderer and the edge collider
// through them, and the preview segment from the last point to the pointer.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/ProjectSettings.h"

namespace engine {
class LineRenderer;
class EdgeCollider2D;
class Rigidbody2D;
}  // namespace engine

class Line : public engine::Behaviour {
public:
    engine::Ref<engine::LineRenderer> lineRenderer;
    engine::Ref<engine::EdgeCollider2D> edgeCollider;
    engine::Ref<engine::Rigidbody2D> rigidBody;
    std::vector<engine::Vector2> points;
    int pointsCount = 0;
    float pointsMinDistance = 0.1f;
    float circleColliderRadius = 0;
    bool canAddPoint = true;
    engine::LayerMask cantDraw;
    engine::Ref<engine::LineRenderer> lineFalse;

    void SetLineWidth(float width);
    void UsePhysics(bool usePhysics);
    void SetLineColor(const engine::Gradient& gradient);
    void SetPointsMinDistance(float distance);
    void AddPoint(engine::Vector2 newPoint);
    // The same, with the pointer's world position already worked out by the caller (through the
    // main camera, as AddPoint does it).
    void AddPoint(engine::Vector2 newPoint, engine::Vector2 pointerWorld);
    engine::Vector2 GetLastPoint() const;
    void DisableLineFalse();

    void Update() override;

private:
    // Adds the point unless it is too close to the last one or, with the pointer known, the path
    // from the last point to the pointer crosses a forbidden layer.
    void Extend(engine::Vector2 newPoint, const engine::Vector2* pointerWorld);
};
