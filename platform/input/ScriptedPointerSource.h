// A pointer driven by a timeline instead of a window: the --script file, the --draw line and
// scenario tests. Events carry either a time or a frame number counted from the first frame the
// source samples (that frame is time 0 and frame 0). Times count the unscaled frame time, so a
// script can still press buttons while the game's time scale is 0 (a paused popup or an ad).
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/PointerSource.h"
#include "platform/input/PointerTracker.h"

namespace engine {

enum class PointerSpace { Screen, World };

struct PointerEvent {
    enum class Type { Down, Move, Up };
    Type type = Type::Move;
    // Exactly one of the two is used: a frame number when `frame` >= 0, else `time` in seconds.
    double time = 0;
    long frame = -1;
    // An "up" may leave the position where it is.
    std::optional<Vector2> position;
};

class ScriptedPointerSource : public PointerSource {
public:
    using WorldToScreen = std::function<Vector2(Vector2 world)>;

    // World units a drawing finger moves per frame: small enough that a minimum distance of
    // 0.1 between line points still gets a point every other frame.
    static constexpr float DRAW_STEP_WORLD_UNITS = 0.05f;
    // Bounds of a line given as points (--draw): a drawing finger stays within a level's view, and
    // a line never takes more frames than this to draw (longer lines are drawn with larger steps).
    static constexpr float MAX_DRAW_COORDINATE = 1000.0f;
    static constexpr size_t MAX_DRAW_POINTS = 1000;
    static constexpr long MAX_DRAW_FRAMES = 36000;

    // Events must be ordered by time (or frame); the loaders check that, this constructor trusts it.
    ScriptedPointerSource(std::vector<PointerEvent> events, PointerSpace space);

    // Reads the --script format:
    //   {"space": "screen" | "world",
    //    "events": [{"t": 0.5, "type": "down", "x": 540, "y": 900}, {"t": 0.9, "type": "up"}]}
    // with "frame": N in place of "t" for frame numbers (one or the other in a whole file).
    // Null, with `error` naming the file and the problem, when the file cannot be used.
    static std::unique_ptr<ScriptedPointerSource> FromFile(const std::string& file, std::string& error);
    static std::unique_ptr<ScriptedPointerSource> FromJson(const nlohmann::json& script,
                                                           const std::string& label, std::string& error);
    // A finger drawing through world points: down on the first, moving through the others at
    // `stepPerFrame` world units a frame (every given point is visited), up one frame after the last.
    // Points that are not finite are skipped; at most MAX_DRAW_FRAMES frames in all.
    static std::unique_ptr<ScriptedPointerSource> FromWorldPoints(const std::vector<Vector2>& points,
                                                                  float stepPerFrame = DRAW_STEP_WORLD_UNITS);
    // The --draw text: "x,y x,y ..." (at least one point, at most MAX_DRAW_POINTS, each coordinate
    // within MAX_DRAW_COORDINATE).
    static std::optional<std::vector<Vector2>> ParsePoints(const std::string& text, std::string& error);

    // Needed for world-space timelines; asked on every sample so it follows the current camera.
    void SetWorldToScreen(WorldToScreen convert) { _worldToScreen = std::move(convert); }

    void Sample(PointerState& state, float unscaledDt) override;

    // Every event has been applied.
    bool finished() const { return _next >= _events.size(); }
    const std::vector<PointerEvent>& events() const { return _events; }
    PointerSpace space() const { return _space; }

private:
    bool IsDue(const PointerEvent& e) const;
    Vector2 ToScreen(Vector2 p);

    std::vector<PointerEvent> _events;
    PointerSpace _space;
    WorldToScreen _worldToScreen;
    PointerTracker _tracker;
    size_t _next = 0;
    bool _started = false;
    double _time = 0;
    long _frame = 0;
    bool _reportedMissingConverter = false;
};

}  // namespace engine
