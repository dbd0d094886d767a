// levelgallery: a picture of every level as the player first sees it, with the guide line shown
// (its start marked green, its end red), one PNG per level and one contact sheet of them all.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/core/IW_GameUIControl.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/render/RenderModule.h"
#include "tools/levelcheck/LevelList.h"
#include "tools/levelcheck/LevelSession.h"
#include "tools/levelcheck/Processes.h"
#include "tools/levelgallery/ContactSheet.h"

namespace {

using namespace levelcheck;
using namespace levelgallery;
using Json = nlohmann::json;

constexpr const char* USAGE = R"(usage: levelgallery [LEVELS...] [options]
  LEVELS                 level numbers N or ranges A-B (default: every level template there is)
  --out DIR              where the pictures go (default: gallery); DIR/LevelN.png and DIR/levels.png
  --width W              width of each level picture in pixels (default 540; portrait 9:16)
  --columns C            levels per row of the contact sheet (default 10)
  --jobs N               worker processes (default: the cores this process may use)
  --level-file FILE      picture this template file, as the one level given (default 1)
  --assets DIR           the assets folder (default: the build's)
exit status: 0 when every picture was made, 1 otherwise, 2 on a usage error
)";

constexpr const char* SHEET_NAME = "levels.png";

// An empty `levels` means each template found in the assets, and `jobs` 0 means one worker per
// available core; main resolves both after parsing. ParseCount refuses 0 for --jobs, so that value
// can only mean the option was not given.
struct Options {
    std::vector<int> levels;
    std::string out = "gallery", levelFile, assetsDir = INKWARD_ASSETS_DIR;
    int width = 540, columns = 10, jobs = 0;
};

// Accepts `text` only if strtol reads it to the end and the number lies in `low` to 100000; "12x"
// fails because parsing stops at the x. An overflowing number is clamped by strtol to the limits
// of long and so fails the range check, which also makes the cast to int lossless. `out` keeps its
// old value on failure.
bool ParseCount(const std::string& text, int low, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end || v < low || v > 100000) return false;
    out = static_cast<int>(v);
    return true;
}

// Returns nullopt with `error` set on the first bad argument; --help prints the usage and exits
// from here with status 0.
std::optional<Options> Parse(int argc, char** argv, std::string& error) {
    Options o;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps `i` onto the option's value, so the loop does not read it again as an argument.
        // `a` stays bound to the option itself, which is why later messages can still name it.
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        const std::string* v = nullptr;
        if (a == "--help" || a == "-h") {
            std::fputs(USAGE, stdout);
            std::exit(0);
        } else if (a == "--out") {
            if (!(v = value())) return std::nullopt;
            o.out = *v;
        } else if (a == "--width" || a == "--columns" || a == "--jobs") {
            if (!(v = value())) return std::nullopt;
            int& target = a == "--width" ? o.width : a == "--columns" ? o.columns : o.jobs;
            // The width must be at least 90, the other two at least 1. For example, "--width 80"
            // fails and "--width 90" passes.
            if (!ParseCount(*v, a == "--width" ? 90 : 1, target)) {
                error = a + " needs a whole number" + (a == "--width" ? " of 90 or more" : " of 1 or more");
                return std::nullopt;
            }
        } else if (a == "--level-file") {
            if (!(v = value())) return std::nullopt;
            // Made absolute so that it names the same file even if the working directory changes
            // later.
            o.levelFile = std::filesystem::absolute(*v).string();
        } else if (a == "--assets") {
            if (!(v = value())) return std::nullopt;
            o.assetsDir = *v;
        } else if (!a.empty() && a[0] != '-' && ParseLevelRange(a, o.levels)) {
        } else {
            error = "unknown argument \"" + a + "\"";
            return std::nullopt;
        }
    }
    SortLevels(o.levels);
    // Checked after the loop, so it makes no difference whether the level number comes before or
    // after --level-file.
    if (!o.levelFile.empty()) {
        if (o.levels.size() > 1) {
            error = "--level-file is one level: give at most one level number";
            return std::nullopt;
        }
        if (o.levels.empty()) o.levels.push_back(1);
    }
    return o;
}

// Builds the template for one dot, which Picture hands to Resources::FromJson. The braces matter:
// pairs that start with a string become an object, the two numbers of `position` become an array,
// and the extra pair around the component makes `components` an array holding one object.
Json Marker(const char* name, Vector2 at, const char* colour) {
    return {{"name", name},
            {"root",
             {{"name", name},
              {"position", {at.x, at.y}},
              {"scale", {0.45, 0.45}},
              {"components",
               {{{"type", "SpriteRenderer"}, {"sprite", "dot"}, {"color", colour}, {"sortingOrder", 9}}}}}}};
}

// In a process of its own: the level after its first frame, guide shown, saved as a picture.
Json Picture(LevelSession& session, int level, const std::string& file) {
    // The child's result comes back as text, so the lambda dumps its Json and the parent parses it
    // again. A level that crashes takes down only this child and is reported through `child.ok`.
    const ChildOutcome child = RunInChild([&]() -> std::string {
        Json out;
        std::string error;
        if (!session.Load(level, error)) {
            out["error"] = error;
        } else {
            // The guide is shown before its points are read, and the markers are instantiated
            // before RenderNow, so that they are in the saved frame.
            session.ShowGuide();
            const std::vector<Vector2> guide = IW_GameUIControl::GuidePoints();
            // Two distinct ends need at least two points. With fewer, the picture is still made,
            // and only a note goes into the result.
            if (guide.size() >= 2) {
                for (const auto& [name, at, colour] : {std::tuple{"GuideStart", guide.front(), "#3DDC84"},
                                                       std::tuple{"GuideEnd", guide.back(), "#F2545B"}})
                    if (auto marker = engine::Resources::FromJson(Marker(name, at, colour), name))
                        engine::Instantiate(*marker);
            } else {
                out["note"] = "no guide line";
            }
            session.runtime().render().RenderNow();
            if (!session.runtime().render().SaveScreenshot(file))
                out["error"] = "the picture could not be saved";
        }
        out["errors"] = session.TakeErrors();
        return out.dump();
    });
    if (!child.ok) return {{"error", "the level crashed: " + child.failure}};
    // With exceptions turned off, malformed text gives a discarded value instead of throwing, and
    // that becomes an ordinary error result.
    Json out = Json::parse(child.output, nullptr, false);
    return out.is_discarded() ? Json{{"error", "unreadable result"}} : out;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = Parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "levelgallery: %s\n%s", error.c_str(), USAGE);
        return 2;
    }
    // The last argument 0 keeps a value already in the environment, so a caller can choose other
    // drivers. These are set before any session exists.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);

    std::vector<int> levels = options->levels;
    if (levels.empty()) levels = ExistingLevels(options->assetsDir + "/resources");
    if (levels.empty()) {
        std::fprintf(stderr, "levelgallery: no level templates in %s/resources/gamelevels\n",
                     options->assetsDir.c_str());
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(options->out, ec);
    if (ec) {
        std::fprintf(stderr, "levelgallery: cannot use --out %s: %s\n", options->out.c_str(),
                     ec.message().c_str());
        return 2;
    }
    // The process id in the name keeps runs going on at the same time from sharing a data folder.
    const std::string data =
        (std::filesystem::temp_directory_path() / ("levelgallery-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(data, ec);

    SessionOptions session;
    session.assetsDir = options->assetsDir;
    session.levelFile = options->levelFile;
    session.display = DisplayMode::Offscreen;
    session.offline = false;
    session.screenWidth = options->width;
    // Integer division rounds down: width 540 gives 960, and width 100 gives 177.
    session.screenHeight = options->width * 16 / 9;
    // Used both for saving the pictures and for listing them for the sheet, so the two paths
    // agree.
    auto pictureOf = [&](int level) { return options->out + "/Level" + std::to_string(level) + ".png"; };

    const auto started = std::chrono::steady_clock::now();
    std::unique_ptr<LevelSession> worker;
    std::map<int, Json> results;
    // The first callback creates the session that the second dereferences, so it must have run in
    // the same process before any level is pictured. The third files each result under its level
    // number, so the order in which levels finish does not matter.
    RunWorkers(
        options->jobs > 0 ? options->jobs : AvailableCores(), levels,
        [&] { worker = std::make_unique<LevelSession>(session, data); },
        [&](int level) { return Picture(*worker, level, pictureOf(level)).dump(); },
        [&](int level, const std::string& text) {
            Json r = Json::parse(text, nullptr, false);
            results[level] = r.is_discarded() ? Json{{"error", "unreadable result"}} : r;
        });
    std::filesystem::remove_all(data, ec);

    int status = 0;
    std::vector<std::string> pictures;
    for (int level : levels) {
        const auto it = results.find(level);
        // A level with no entry never delivered a result, and is reported as an error like the
        // others.
        const Json r = it == results.end() ? Json{{"error", "its worker died"}} : it->second;
        if (r.contains("error")) {
            std::fprintf(stderr, "levelgallery: level %d: %s\n", level,
                         r["error"].get<std::string>().c_str());
            status = 1;
        }
        // Notes and logged errors are printed but leave the exit status alone; only an `error`
        // entry or a failed sheet sets it to 1.
        if (r.contains("note"))
            std::fprintf(stderr, "levelgallery: level %d: %s\n", level, r["note"].get<std::string>().c_str());
        for (const auto& e : r.value("errors", Json::array()))
            std::fprintf(stderr, "levelgallery: level %d: logged error: %s\n", level,
                         e.get<std::string>().c_str());
        // Added for failed levels too, so each level keeps its place in the grid and a missing
        // picture shows as an empty tile.
        pictures.push_back(pictureOf(level));
    }
    SheetLayout layout;
    // Avoids empty columns: three levels with the default of 10 give a sheet three wide. `levels`
    // is not empty here, so the result is at least 1.
    layout.columns = std::min<int>(options->columns, static_cast<int>(levels.size()));
    const std::string sheet = options->out + "/" + SHEET_NAME;
    if (!WriteContactSheet(pictures, layout, sheet, error)) {
        std::fprintf(stderr, "levelgallery: %s\n", error.c_str());
        status = 1;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%zu level pictures and the contact sheet %s in %.1f s\n", levels.size(), sheet.c_str(),
                wall);
    return status;
}
