// The strokes the checker draws besides a level's own guide line: the answers a player tries
// without thinking (a dome, a box, a flat roof over the character, and the same shapes pushed out
// past a no-draw area in the way), short stray lines far from it, and the candidate strokes of the
// search for winning lines. All in world units.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace levelcheck {

using engine::Vector2;

struct Stroke {
    std::string label;
    std::vector<Vector2> points;
};

// A no-draw area as the box around its collider.
struct Area {
    Vector2 min, max;
    bool Overlaps(const Area& other) const {
        return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
    }
    bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// What the fitted answers need to know of the level around the character.
struct Stage {
    std::vector<Area> noDraw;
    // The top of the first solid surface under `from` (no hazard, no trigger, not the character);
    // none over a pit.
    std::function<std::optional<float>(Vector2 from)> surfaceBelow;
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

// What a player draws when a no-draw area stands where the generic answers go: the dome, the box
// and the roof, tight and wide, made large enough to clear every no-draw area in the way (and any
// they then run into) and standing on the surface under their ends. None when no area is in the
// way of the generic answers.
std::vector<Stroke> FittedAnswers(const Figure& figure, const Stage& stage);

// A dome and a roof over the character where it came to rest (fitted when a no-draw area is in
// their way there), for a character that falls or slides before the player draws.
std::vector<Stroke> RestingAnswers(const Figure& resting, const Stage& stage);

// Whether the path through `points` enters one of `areas`, sampled every `step` units.
bool Crosses(const std::vector<Vector2>& points, const std::vector<Area>& areas, float step = 0.05f);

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
