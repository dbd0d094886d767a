// Turns outlines into triangles: contours for ellipses, rounded rectangles, arcs and filleted
// polygons; fills of simple polygons (convex fan or ear clipping); strokes with round joins and caps.
// Every edge that faces outwards gets a fringe so the painter can soften it to one pixel.
#pragma once

#include <span>
#include <vector>

#include "platform/render/Mesh.h"

namespace engine {

class Tessellator {
public:
    Tessellator() = delete;

    struct StrokePoint {
        Vector2 position;
        float halfWidth = 0;
        Color color;
    };

    // Segments of a full circle whose chords are about `chord` long.
    static int CircleSegments(float radius, float chord);

    // Contours are appended counter-clockwise.
    static void Ellipse(std::vector<Vector2>& out, Vector2 center, Vector2 radii, float rotationDegrees,
                        float chord);
    static void RoundedRect(std::vector<Vector2>& out, Vector2 center, Vector2 size, float radius,
                            float rotationDegrees, float chord);
    // From `fromDegrees` to `toDegrees` (either way round), both ends included.
    static void Arc(std::vector<Vector2>& out, Vector2 center, float radius, float fromDegrees,
                    float toDegrees, float chord);
    // Replaces every corner of a closed polygon by an arc of up to `radius`.
    static void RoundCorners(std::vector<Vector2>& contour, float radius, float chord);
    static float SignedArea(std::span<const Vector2> contour);

    // A simple polygon (either orientation); `fringe` adds the soft outer edge.
    static void Fill(Mesh& mesh, std::span<const Vector2> contour, Color color, bool fringe,
                     bool tinted = true);
    // A line through the points, its width and colour varying along it; open lines get round caps,
    // every corner a round join. A single point gives a dot.
    static void Stroke(Mesh& mesh, std::span<const StrokePoint> points, bool closed, float chord,
                       bool tinted = true);
    static void Disc(Mesh& mesh, Vector2 center, float radius, Color color, float chord, bool tinted = true);

    // Where a stroke's two sides pass one of its points, with their fringe directions.
    struct Corner {
        Vector2 left, right;
        Vector2 leftFringe, rightFringe;
    };

private:
    // A fan from `startDir` to `endDir` (unit vectors, `sweepRadians` apart) with a soft rim.
    static void ArcFan(Mesh& mesh, Vector2 center, float radius, Vector2 startDir, Vector2 endDir,
                       float sweepRadians, Color color, float chord, bool tinted);
    static void Quad(Mesh& mesh, const MeshVertex& v0, const MeshVertex& v1, const MeshVertex& v2,
                     const MeshVertex& v3);
};

}  // namespace engine
