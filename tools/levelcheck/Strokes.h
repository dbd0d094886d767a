// The strokes the checker draws besides a level's own guide line: the answers a player tries
// without thinking (a dome, a box, a flat roof over the character), short stray lines far from
// it, and the candidate strokes of the search for winning lines. All in world units.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace levelcheck {

using engine::Vector2;

struct Stroke {
    std::string label;
    std::vector<Vector2> points;
};

// The character as the shapes see it: the circle around its collider.
struct Figure {
    Vector2 centre;
    float radius = 0.46f;
    float bottom() const { return centre.y - radius; }
    float top() const { return centre.y + radius; }
};

float PolylineLength(const std::vector<Vector2>& points);

// Arc of a circle around `centre` from angle `fromDeg` to `toDeg` (counter-clockwise positive).
std::vector<Vector2> Arc(Vector2 centre, float radius, float fromDeg, float toDeg);

// Tight and wide variants of each generic answer, in a fixed order.
std::vector<Stroke> GenericAnswers(const Figure& figure);

// Where the stray lines go: short horizontal lines near the screen's edges, the ones closer than
// `minDistance` to the character left out. The caller moves a line that would start inside
// something.
std::vector<Stroke> StrayLines(const Figure& figure, float minDistance);

// Candidate strokes for the search: shelters around the character, or short bars at and around a
// point (to block a hazard where it starts).
std::vector<Stroke> SearchCandidates(const Figure& figure);
std::vector<Stroke> SearchCandidatesAt(Vector2 at);

std::string PointsText(const std::vector<Vector2>& points);

}  // namespace levelcheck
