// Pointer timelines: loading and checking the script format, building a drawing finger from
// world points, and replaying the events frame by frame.
#include "platform/input/ScriptedPointerSource.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {

// A timeline's clock is a sum of float frame lengths; 0.5 s at 60 frames a second must land on
// frame 30, not 31.
constexpr double TIME_TOLERANCE = 1e-6;

bool ReadFinite(const nlohmann::json& j, double& out) {
    if (!j.is_number()) return false;
    out = j.get<double>();
    return std::isfinite(out);
}

bool ParseFloat(std::string_view text, float& out) {
    if (text.empty()) return false;
    // from_chars takes no leading plus sign, so one is dropped here.
    if (text.front() == '+') text.remove_prefix(1);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The end check refuses trailing text, as in "1.5x", and the finite check refuses "inf" and
    // "nan", which from_chars reads as numbers.
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// Checks one event and appends it; returns the problem, or an empty text.
std::string ReadEvent(const nlohmann::json& j, std::vector<PointerEvent>& out) {
    if (!j.is_object())
        return "must be an object like {\"t\": 0.5, \"type\": \"down\", \"x\": 540, \"y\": 900}";
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key != "t" && key != "frame" && key != "type" && key != "x" && key != "y")
            return "unknown member \"" + key + "\" (known: t, frame, type, x, y)";
    }
    PointerEvent e;
    if (!j.contains("type") || !j["type"].is_string()) return "needs \"type\": \"down\", \"move\" or \"up\"";
    const std::string type = j["type"].get<std::string>();
    if (type == "down") {
        e.type = PointerEvent::Type::Down;
    } else if (type == "move") {
        e.type = PointerEvent::Type::Move;
    } else if (type == "up") {
        e.type = PointerEvent::Type::Up;
    } else {
        return "\"type\" must be \"down\", \"move\" or \"up\", got \"" + type + "\"";
    }

    const bool hasTime = j.contains("t"), hasFrame = j.contains("frame");
    // Equal flags mean both members or neither. Later code tells the two kinds of event apart by
    // frame >= 0.
    if (hasTime == hasFrame) return "needs exactly one of \"t\" (seconds) and \"frame\" (frame number)";
    if (hasTime) {
        if (!ReadFinite(j["t"], e.time) || e.time < 0) return "\"t\" must be a number of seconds >= 0";
    } else {
        const auto& f = j["frame"];
        // 30.0 is refused too, since the JSON library holds it as a floating-point number.
        if (!f.is_number_integer() || f.get<long long>() < 0) return "\"frame\" must be a whole number >= 0";
        e.frame = static_cast<long>(f.get<long long>());
    }

    // Only an "up" may come without a position; Sample then lifts the pointer where it last was.
    const bool hasX = j.contains("x"), hasY = j.contains("y");
    if (hasX != hasY) return "needs both \"x\" and \"y\", or neither";
    if (hasX) {
        double x = 0, y = 0;
        if (!ReadFinite(j["x"], x) || !ReadFinite(j["y"], y)) return "\"x\" and \"y\" must be numbers";
        e.position = Vector2(static_cast<float>(x), static_cast<float>(y));
    } else if (e.type != PointerEvent::Type::Up) {
        return "a \"" + type + "\" needs \"x\" and \"y\"";
    }
    out.push_back(e);
    return {};
}

}  // namespace

ScriptedPointerSource::ScriptedPointerSource(std::vector<PointerEvent> events, PointerSpace space)
    : _events(std::move(events)), _space(space) {}

std::unique_ptr<ScriptedPointerSource> ScriptedPointerSource::FromFile(const std::string& file,
                                                                       std::string& error) {
    std::error_code ec;
    // Tested first because on some systems a folder opens as a stream and fails only when read. A
    // missing path gives false here and is reported by the open below.
    if (std::filesystem::is_directory(file, ec)) {
        error = file + ": is a folder, not a script file";
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot be read (" + std::strerror(errno) + ")";
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string problem;
    const std::optional<nlohmann::json> script = ParseJsonText(text.str(), problem);
    if (!script) {
        error = file + ": " + problem;
        return nullptr;
    }
    return FromJson(*script, file, error);
}

// The first problem ends the load with null and the label in front of the message. ReadEvent
// checks an event by itself; the loop then checks it against the ones before it.
std::unique_ptr<ScriptedPointerSource> ScriptedPointerSource::FromJson(const nlohmann::json& script,
                                                                       const std::string& label,
                                                                       std::string& error) {
    auto fail = [&](const std::string& problem) {
        error = label + ": " + problem;
        return nullptr;
    };
    if (!script.is_object()) return fail("the script must be a JSON object with an \"events\" list");
    for (auto it = script.begin(); it != script.end(); ++it)
        if (it.key() != "events" && it.key() != "space")
            return fail("unknown member \"" + it.key() + "\" (known: events, space)");

    PointerSpace space = PointerSpace::Screen;
    if (script.contains("space")) {
        const auto& s = script["space"];
        if (s == "screen") {
            space = PointerSpace::Screen;
        } else if (s == "world") {
            space = PointerSpace::World;
        } else {
            return fail("\"space\" must be \"screen\" or \"world\", got " + JsonExcerpt(s));
        }
    }

    if (!script.contains("events") || !script["events"].is_array()) return fail("needs an \"events\" list");
    const auto& list = script["events"];
    if (list.empty()) return fail("the \"events\" list is empty");

    std::vector<PointerEvent> events;
    events.reserve(list.size());
    // Follows the pointer through the list so that presses and releases alternate. A "move" is
    // allowed in either state, and a script may end with the pointer down.
    bool down = false;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = "events[" + std::to_string(i) + "]: ";
        if (std::string problem = ReadEvent(list[i], events); !problem.empty()) return fail(where + problem);
        const PointerEvent& e = events.back();
        if (i > 0) {
            const PointerEvent& prev = events[i - 1];
            if ((e.frame >= 0) != (prev.frame >= 0))
                return fail(where + "mixes \"t\" and \"frame\"; use one of them for every event");
            // Equal times pass, so a "down" and an "up" may share a frame; Sample runs them in
            // list order.
            if (e.frame >= 0 ? e.frame < prev.frame : e.time < prev.time)
                return fail(where + "comes before the event ahead of it; events must be in time order");
        }
        if (e.type == PointerEvent::Type::Down && down)
            return fail(where + "\"down\" while the pointer is already down");
        if (e.type == PointerEvent::Type::Up && !down)
            return fail(where + "\"up\" while the pointer is not down");
        if (e.type == PointerEvent::Type::Down) down = true;
        if (e.type == PointerEvent::Type::Up) down = false;
    }
    return std::make_unique<ScriptedPointerSource>(std::move(events), space);
}

// Turns a path into one stroke: down at the first point in frame 0, one move a frame along the
// segments, up one frame after the last move. A single point gives down in frame 0 and up in frame
// 1. With no finite point the source has no events and never presses.
std::unique_ptr<ScriptedPointerSource> ScriptedPointerSource::FromWorldPoints(
    const std::vector<Vector2>& points, float stepPerFrame) {
    std::vector<PointerEvent> events;
    if (points.empty())
        return std::make_unique<ScriptedPointerSource>(std::move(events), PointerSpace::World);
    if (!(stepPerFrame > 0)) stepPerFrame = DRAW_STEP_WORLD_UNITS;

    std::vector<Vector2> finite;
    finite.reserve(points.size());
    for (Vector2 p : points)
        if (std::isfinite(p.x) && std::isfinite(p.y)) finite.push_back(p);
    if (finite.empty())
        return std::make_unique<ScriptedPointerSource>(std::move(events), PointerSpace::World);
    // Every point takes at least a frame; what is left of the budget sets the longest step.
    double total = 0;
    for (size_t i = 1; i < finite.size(); ++i) total += Vector2::Distance(finite[i - 1], finite[i]);
    // Rounding up adds less than one frame for each of the size - 1 segments, and the lift takes
    // one more. Setting size + 1 aside therefore keeps the last frame number at MAX_DRAW_FRAMES -
    // 1 or below, as long as the budget is positive.
    const double frameBudget = static_cast<double>(MAX_DRAW_FRAMES) - static_cast<double>(finite.size()) - 1;
    double step = stepPerFrame;
    // A length of 50 at step 0.1 wants 500 frames; with a budget of 100 the step grows to 0.5.
    if (frameBudget > 0 && total / step > frameBudget) step = total / frameBudget;

    long frame = 0;
    events.push_back({PointerEvent::Type::Down, 0, frame, finite.front()});
    for (size_t i = 1; i < finite.size(); ++i) {
        const Vector2 a = finite[i - 1], b = finite[i];
        const double length = Vector2::Distance(a, b);
        if (length <= 0) continue;
        // A length of 1 at step 0.3 gives 3.33, rounded up to 4 moves of 0.25. The small amount
        // taken off keeps a quotient like 10.00001 at 10 moves, and the lower bound of 1 keeps a
        // very short segment from vanishing.
        const long steps = std::max(1L, static_cast<long>(std::ceil(length / step - 1e-4)));
        for (long k = 1; k <= steps; ++k) {
            // The last move lands on b itself, so interpolation rounding does not shift a given
            // point.
            const Vector2 p =
                k == steps ? b : a + (b - a) * (static_cast<float>(k) / static_cast<float>(steps));
            events.push_back({PointerEvent::Type::Move, 0, ++frame, p});
        }
    }
    // Lifts one frame later, so the last point is sampled while the pointer is still held.
    events.push_back({PointerEvent::Type::Up, 0, ++frame, finite.back()});
    return std::make_unique<ScriptedPointerSource>(std::move(events), PointerSpace::World);
}

// Splits at white space, then each word at its first comma: "1,2 3,4" gives two points. "1,2,3"
// fails because "2,3" is not a number, and "1, 2" because its first word has nothing after the
// comma. One bad word discards the whole list.
std::optional<std::vector<Vector2>> ScriptedPointerSource::ParsePoints(const std::string& text,
                                                                       std::string& error) {
    std::vector<Vector2> points;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        const size_t comma = word.find(',');
        Vector2 p;
        const std::string which =
            "point " + std::to_string(points.size() + 1) + " (\"" + ShortText(word, 40) + "\")";
        if (comma == std::string::npos || !ParseFloat(std::string_view(word).substr(0, comma), p.x) ||
            !ParseFloat(std::string_view(word).substr(comma + 1), p.y)) {
            error = which + " is not two numbers written x,y";
            return std::nullopt;
        }
        if (std::fabs(p.x) > MAX_DRAW_COORDINATE || std::fabs(p.y) > MAX_DRAW_COORDINATE) {
            error = which + " lies beyond " + std::to_string(static_cast<int>(MAX_DRAW_COORDINATE)) +
                    " world units from the centre";
            return std::nullopt;
        }
        // Tested before the append, so exactly MAX_DRAW_POINTS points still pass.
        if (points.size() == MAX_DRAW_POINTS) {
            error = "more than " + std::to_string(MAX_DRAW_POINTS) + " points";
            return std::nullopt;
        }
        points.push_back(p);
    }
    if (points.empty()) {
        error = "no points given; write them as \"x,y x,y ...\"";
        return std::nullopt;
    }
    return points;
}

// An event that falls between two frames is due in the later one. With t = 0.5, a clock that has
// summed up to 0.4999996 counts as there.
bool ScriptedPointerSource::IsDue(const PointerEvent& e) const {
    return e.frame >= 0 ? e.frame <= _frame : e.time <= _time + TIME_TOLERANCE;
}

// Runs when the event falls due rather than at load, so the conversion in force in that frame is
// used.
Vector2 ScriptedPointerSource::ToScreen(Vector2 p) {
    if (_space == PointerSpace::Screen) return p;
    if (_worldToScreen) return _worldToScreen(p);
    if (!_reportedMissingConverter) {
        Log::Error(
            "A world-space pointer script has no world-to-screen conversion; its points are used as pixels");
        _reportedMissingConverter = true;
    }
    return p;
}

// Events due in the same frame merge: a down, a move and an up between two samples leave the
// position of the up, held false, and both the pressed and released flags true. After the last
// event the pointer keeps its state.
void ScriptedPointerSource::Sample(PointerState& state, float unscaledDt) {
    // The first sampled frame is the start of the timeline, so its length is not counted.
    if (_started) {
        _time += unscaledDt;
        ++_frame;
    }
    _started = true;
    for (; _next < _events.size() && IsDue(_events[_next]); ++_next) {
        const PointerEvent& e = _events[_next];
        const Vector2 p = e.position ? ToScreen(*e.position) : _tracker.position();
        switch (e.type) {
            case PointerEvent::Type::Down:
                _tracker.Press(p);
                _tracker.SetTouchCount(1);
                break;
            case PointerEvent::Type::Move:
                _tracker.Move(p);
                break;
            case PointerEvent::Type::Up:
                _tracker.Release(p);
                _tracker.SetTouchCount(0);
                break;
        }
    }
    _tracker.TakeFrame(state);
}

}  // namespace engine
