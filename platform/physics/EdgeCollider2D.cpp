/*
 * Builds a polyline's fixtures point by point, noting after each source point how many kept points
 * and fixtures exist. SetPoints lowers _builtPrefix to what the old and new lists share;
 * UpdateShapes then cuts back to that checkpoint and appends the rest. With no shared prefix, or a
 * new radius, everything is rebuilt.
 */
#include "platform/physics/EdgeCollider2D.h"

#include <algorithm>
#include <cstring>
#include <box2d/box2d.h>

#include "platform/physics/ShapeGeometry.h"

namespace engine {

bool EdgeCollider2D::Unchanged(const std::vector<Vector2>& points) {
    const size_t n = std::min(points.size(), _points.size());
    size_t common = n;
    // The usual call extends the list by a point: one block compare instead of n float compares.
    if (n == 0 || std::memcmp(points.data(), _points.data(), n * sizeof(Vector2)) != 0) {
        common = 0;
        while (common < n && points[common] == _points[common]) ++common;
    }
    if (common == _points.size() && common == points.size()) return true;
    // Takes the minimum because lists can change several times before a build: with 10 points
    // built, sharing 4 and then 8 with the previous list leaves only 4 that match the fixtures.
    _builtPrefix = std::min(_builtPrefix, common);
    return false;
}

void EdgeCollider2D::AfterChange() {
    if (_builtPrefix > 0) MarkShapeExtended();
    else MarkShapeChanged();
}

void EdgeCollider2D::SetPoints(const std::vector<Vector2>& points) {
    if (Unchanged(points)) return;
    _points.assign(points.begin(), points.end());
    AfterChange();
}

void EdgeCollider2D::SetPoints(std::vector<Vector2>&& points) {
    if (Unchanged(points)) return;
    _points = std::move(points);
    AfterChange();
}

void EdgeCollider2D::SetEdgeRadius(float radius) {
    if (radius == _edgeRadius) return;
    _edgeRadius = radius;
    MarkShapeChanged();
}

void EdgeCollider2D::BuildShapes(ShapeBuilder& builder) {
    _kept.clear();
    _checkpoints.clear();
    _builtRadius = builder.ScaleRadius(std::max(_edgeRadius, 0.0f));
    // Below Box2D's skin a box would have no width left; such lines are plain edges.
    _thick = _builtRadius >= b2_polygonRadius + 0.001f;
    AppendFrom(builder, 0);
}

bool EdgeCollider2D::UpdateShapes(ShapeBuilder& builder) {
    if (_builtPrefix == 0 || _builtPrefix > _checkpoints.size()) return false;
    // For a thin line of three spaced points the checkpoints are (1, 0), (2, 1) and (3, 2); a
    // prefix of 2 keeps two points and destroys fixtures from index 1.
    const Checkpoint keep = _checkpoints[_builtPrefix - 1];
    DestroyShapesFrom(keep.fixtures);
    _kept.resize(keep.kept);
    _checkpoints.resize(_builtPrefix);
    AppendFrom(builder, _builtPrefix);
    return true;
}

void EdgeCollider2D::AppendFrom(ShapeBuilder& builder, size_t first) {
    const float minSq = ShapeGeometry::MIN_POINT_DISTANCE * ShapeGeometry::MIN_POINT_DISTANCE;
    _kept.reserve(_points.size());
    _checkpoints.reserve(_points.size());
    for (size_t i = first; i < _points.size(); ++i) {
        Vector2 p = builder.ToBody(_points[i]);
        const bool finite = std::isfinite(p.x) && std::isfinite(p.y);
        if (finite && (_kept.empty() || (p - _kept.back()).sqrMagnitude() >= minSq)) {
            if (_thick) {
                // Box2D adds its own skin around polygons, so it is subtracted here to make the
                // box sides flush with the circles.
                if (!_kept.empty()) builder.AddSegmentBox(_kept.back(), p, _builtRadius - b2_polygonRadius);
                builder.AddCircle(p, _builtRadius);
            } else if (!_kept.empty()) {
                builder.AddEdge(_kept.back(), p);
            }
            _kept.push_back(p);
        }
        // Dropped points get a checkpoint too, which keeps the index equal to that of the source
        // point.
        _checkpoints.push_back({static_cast<uint32_t>(_kept.size()), static_cast<uint32_t>(builder.fixtureCount())});
    }
    _builtPrefix = _points.size();
}

}  // namespace engine
