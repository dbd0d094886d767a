// A polyline collider. With an edge radius it is solid: one box per segment and one circle per point
// (plain edges have no thickness against polygons and rays). Points that extend or shorten the
// current list add or remove only the fixtures at its end, so a growing line neither costs a rebuild
// per point nor reports false exits and enters.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/Collider2D.h"

namespace engine {

class EdgeCollider2D : public Collider2D {
public:
    const std::vector<Vector2>& points() const { return _points; }
    // Copies into storage the collider keeps, so a line growing by one point allocates nothing.
    void SetPoints(const std::vector<Vector2>& points);
    void SetPoints(std::vector<Vector2>&& points);
    int pointCount() const { return static_cast<int>(_points.size()); }
    int edgeCount() const { return _points.size() > 1 ? static_cast<int>(_points.size()) - 1 : 0; }
    float edgeRadius() const { return _edgeRadius; }
    void SetEdgeRadius(float radius);

protected:
    void BuildShapes(ShapeBuilder& builder) override;
    bool UpdateShapes(ShapeBuilder& builder) override;

private:
    friend void RegisterPhysicsTypes();
    void AppendFrom(ShapeBuilder& builder, size_t first);
    // Notes how much of the built prefix the new points keep; true when nothing changed.
    bool Unchanged(const std::vector<Vector2>& points);
    void AfterChange();

    std::vector<Vector2> _points{{-0.5f, 0}, {0.5f, 0}};
    float _edgeRadius = 0;

    // What the fixtures were built from: per source point, how many kept points and fixtures existed
    // once it was added, so the list can be cut back to any prefix.
    struct Checkpoint {
        uint32_t kept;
        uint32_t fixtures;
    };
    std::vector<Vector2> _kept;  // body space, closer points dropped
    std::vector<Checkpoint> _checkpoints;
    size_t _builtPrefix = 0;     // source points still matching what was built
    float _builtRadius = 0;
    bool _thick = false;
};

}  // namespace engine
