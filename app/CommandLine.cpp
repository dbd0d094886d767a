/*
 * Turns the argument list into a CommandLine or, at the first problem, into an error text and no
 * result. Parse walks the arguments once from the left; an option that takes a value consumes the
 * next argument through a shared local helper, and a repeated option overwrites what it set
 * before. Options are checked against each other only after the walk, so conflicts are found
 * whatever order they were given in. Usage holds the help text, where limits such as 3600 are
 * written out again and have to follow the checks.
 */
#include "app/CommandLine.h"

#include "platform/input/ScriptedPointerSource.h"

#include <charconv>
#include <cmath>

namespace {

// Succeeds only if the number uses up the whole text: "12x" stops at the x and fails, as do an
// empty string, a leading plus or space, and a value too large for an int.
bool ParseInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool ParseFloat(const std::string& s, float& out) {
    // With no text strtof leaves end at the start, which is also the end of the string, so without
    // this test an empty string would pass as 0.
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    // The finite test refuses "inf" and "nan", which strtof accepts, and numbers too large for a
    // float, which it turns into infinity.
    return end == s.c_str() + s.size() && std::isfinite(out);
}

}  // namespace

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine c;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value, so the loop does not read it as an option. The value is taken
        // as it stands: after --script, even "--headless" is a file name. The reference a stays on
        // the option itself, so both messages name it.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            // An empty name would quietly mean "not given" (and for --data-dir, the user's own folder).
            if (out.empty()) {
                error = a + " needs a value, got an empty one";
                return false;
            }
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad option later in the list still ends in an error
            // instead of the help text.
            c.help = true;
        } else if (a == "--headless") {
            c.headless = true;
        } else if (a == "--data-dir") {
            if (!value(c.dataDir)) return std::nullopt;
        } else if (a == "--level") {
            if (!value(v)) return std::nullopt;
            if (!ParseInt(v, c.level) || c.level < 1 || c.level > 250) {
                error = "--level takes a level from 1 to 250, got \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--level-file") {
            if (!value(c.levelFile)) return std::nullopt;
        } else if (a == "--draw") {
            if (!value(v)) return std::nullopt;
            auto points = engine::ScriptedPointerSource::ParsePoints(v, error);
            if (!points) {
                // ParsePoints has put its reason in error; this only sets the option's name in
                // front of it.
                error = "--draw: " + error;
                return std::nullopt;
            }
            if (points->size() < 2) {
                error = "--draw needs at least two points, e.g. --draw \"-1,2 1,2\"";
                return std::nullopt;
            }
            c.draw = std::move(*points);
            c.hasDraw = true;
        } else if (a == "--script") {
            if (!value(c.script)) return std::nullopt;
        } else if (a == "--seconds") {
            if (!value(v)) return std::nullopt;
            // Zero is refused because the field uses 0 for "no limit".
            if (!ParseFloat(v, c.seconds) || c.seconds <= 0 || c.seconds > MAX_SECONDS) {
                error = "--seconds takes a number above 0 and at most 3600 (an hour of game time), got \"" +
                        v + "\"";
                return std::nullopt;
            }
        } else if (a == "--screenshot") {
            if (!value(c.screenshot)) return std::nullopt;
        } else if (a == "--autoplay") {
            if (!value(v)) return std::nullopt;
            // Splits at the first dash: "3-7" gives 3 and 7, while "-3-7" leaves nothing before
            // the dash and fails. The lower bound on A, the upper bound on B and A <= B together
            // keep both ends within 1 to 250, and "5-5" is a range of one level.
            const size_t dash = v.find('-');
            if (dash == std::string::npos || !ParseInt(v.substr(0, dash), c.autoplayFrom) ||
                !ParseInt(v.substr(dash + 1), c.autoplayTo) || c.autoplayFrom < 1 || c.autoplayTo > 250 ||
                c.autoplayFrom > c.autoplayTo) {
                error = "--autoplay takes a range A-B of levels within 1-250, got \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--services") {
            if (!value(c.services)) return std::nullopt;
        } else if (a == "--scene") {
            if (!value(c.scene)) return std::nullopt;
        } else {
            error = "unknown option \"" + a + "\" (see --help)";
            return std::nullopt;
        }
    }
    if (c.hasDraw && !c.script.empty()) {
        error = "--draw and --script cannot be used together";
        return std::nullopt;
    }
    // A number above 0 means the option was given, since the ranges accepted above start at 1.
    if (!c.scene.empty() && (c.autoplayFrom > 0 || c.level > 0 || !c.levelFile.empty())) {
        error = "--scene opens a scene of its own; leave out --level, --level-file and --autoplay";
        return std::nullopt;
    }
    if (c.autoplayFrom > 0 && !c.levelFile.empty()) {
        error = "--autoplay plays the game's own levels; leave out --level-file";
        return std::nullopt;
    }
    if (c.autoplayFrom > 0 && (c.hasDraw || !c.script.empty())) {
        error = "--autoplay draws the guide lines itself; leave out --draw and --script";
        return std::nullopt;
    }
    return c;
}

const char* CommandLine::Usage() {
    return "inkward                          play in a window\n"
           "  --data-dir DIR                 settings store, caches, logs (default: the user's data folder)\n"
           "  --headless                     no window and no sound device; frames of 1/60 s as fast as possible\n"
           "  --level N                      start in the game scene at level N (stored as the current level)\n"
           "  --level-file FILE              play this level template file instead\n"
           "  --draw \"x,y x,y ...\"           once the level runs, draw one line through these world points\n"
           "  --script FILE                  a timeline of pointer events (JSON) instead of --draw\n"
           "  --seconds S                    stop after S seconds of game time (at most 3600)\n"
           "  --screenshot FILE.png          save the last frame as a picture\n"
           "  --autoplay A-B                 play levels A to B, each by drawing its guide line\n"
           "  --services FILE                the services configuration to use\n"
           "  --scene NAME                   open this scene instead of the game (Sandbox shows the engine)\n";
}
