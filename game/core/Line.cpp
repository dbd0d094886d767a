// Points are kept in world units and used unchanged as renderer positions, collider offsets and edge
// points: the line template's root sits at the world origin without rotation or scale.
#include "game/core/Line.h"

#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"

namespace {

bool PointerWorldPosition(engine::Vector2& out) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    const engine::Vector3 world = camera->ScreenToWorldPoint(engine::Input::mousePosition());
    out = {world.x, world.y};
    return true;
}

}  // namespace

void Line::SetLineWidth(float width) {
    if (auto* renderer = lineRenderer.Get()) renderer->SetWidth(width, width);
    circleColliderRadius = width * 0.5f;
    if (auto* edge = edgeCollider.Get()) edge->SetEdgeRadius(width * 0.5f);
}

void Line::UsePhysics(bool usePhysics) {
    if (auto* body = rigidBody.Get()) body->SetIsKinematic(!usePhysics);
}

void Line::SetLineColor(const engine::Gradient& gradient) {
    if (auto* renderer = lineRenderer.Get()) renderer->SetColorGradient(gradient);
}

void Line::SetPointsMinDistance(float distance) {
    pointsMinDistance = distance;
}

void Line::AddPoint(engine::Vector2 newPoint) {
    engine::Vector2 pointer;
    const bool known = pointsCount >= 2 && PointerWorldPosition(pointer);
    Extend(newPoint, known ? &pointer : nullptr);
}

void Line::AddPoint(engine::Vector2 newPoint, engine::Vector2 pointerWorld) {
    Extend(newPoint, &pointerWorld);
}

void Line::Extend(engine::Vector2 newPoint, const engine::Vector2* pointerWorld) {
    if (pointsCount >= 2) {
        // The path from the last point to the finger may not cross a forbidden layer, so the line
        // cannot jump over a thin wall between two frames.
        if (pointerWorld) {
            const engine::Vector2 pointer = *pointerWorld;
            const engine::Vector2 last = GetLastPoint();
            const engine::Vector2 path = pointer - last;
            const float length = path.magnitude();
            canAddPoint = !(length > 0 && engine::Physics2D::Raycast(last, path, length, cantDraw));
            if (!canAddPoint) return;
        }
    }
    if (pointsCount < 2 && !canAddPoint) return;
    if (pointsCount >= 1 && engine::Vector2::Distance(newPoint, points.back()) < pointsMinDistance) return;

    points.push_back(newPoint);
    ++pointsCount;

    auto* circle = gameObject()->AddComponent<engine::CircleCollider2D>();
    circle->SetOffset(newPoint);
    circle->SetRadius(circleColliderRadius);

    if (auto* renderer = lineRenderer.Get()) {
        renderer->SetPositionCount(pointsCount);
        renderer->SetPosition(pointsCount - 1, {newPoint.x, newPoint.y, 0});
    }
    if (pointsCount >= 2)
        if (auto* edge = edgeCollider.Get()) edge->SetPoints(points);
}

engine::Vector2 Line::GetLastPoint() const {
    const engine::LineRenderer* renderer = lineRenderer.Get();
    if (!renderer || pointsCount < 1) return points.empty() ? engine::Vector2{} : points.back();
    const engine::Vector3 p = renderer->GetPosition(pointsCount - 1);
    return {p.x, p.y};
}

void Line::DisableLineFalse() {
    if (auto* preview = lineFalse.Get()) preview->SetEnabled(false);
}

void Line::Update() {
    if (pointsCount < 2) return;
    engine::LineRenderer* preview = lineFalse.Get();
    engine::Vector2 pointer;
    // A finished line's preview is switched off and stays so: it follows the pointer only while
    // it shows.
    if (!preview || !preview->isActiveAndEnabled() || !PointerWorldPosition(pointer)) return;
    if (preview->positionCount() != 2) preview->SetPositionCount(2);
    const engine::Vector2 last = GetLastPoint();
    preview->SetPosition(0, {last.x, last.y, 0});
    preview->SetPosition(1, {pointer.x, pointer.y, 0});
}
