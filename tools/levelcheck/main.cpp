// levelcheck: plays levels headless through the real game scene and checks that each one is a
// puzzle: its guide line wins, short stray lines far from the character lose, and it reports which
// generic answers win. Also searches for winning strokes to help author a guide line.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/ScriptedPointerSource.h"
#include "tools/levelcheck/DesignNotes.h"
#include "tools/levelcheck/LevelChecker.h"
#include "tools/levelcheck/LevelList.h"
#include "tools/levelcheck/Processes.h"
#include "tools/levelcheck/Report.h"

namespace {

using namespace levelcheck;
using Json = nlohmann::json;

// Goes to stdout for --help and to stderr under the message of a usage error. Status 2 is also
// what main returns when there are no level templates, when the design list does not load, or when
// the temporary folder cannot be made.
constexpr const char* USAGE = R"(usage: levelcheck [LEVELS...] [options]
  LEVELS                 level numbers N or ranges A-B (default: every level template there is)
  --jobs N               worker processes (default: the cores this process may use)
  --json                 one JSON object per level on stdout instead of the table
  --quiet                print only failing levels and the summary
  --classes              after the check, list the levels each level-object class appears in
  --search               search candidate strokes around the character for winning lines
  --around X,Y           search short bars at and around this point instead
  --try "X,Y X,Y ..."    play this one stroke on each level and print the outcome
  --level-file FILE      check this template file, played as the one level given (default 1)
  --design-list FILE     read protection seconds and declared exceptions from this design list
  --assets DIR           the assets folder (default: the build's)
  --verbose              pass the game's warnings on to stderr
exit status: 0 when every level passes, 1 when one fails, 2 on a usage error
)";

// Unset values get their meaning in main: no levels means every existing template, 0 jobs means
// the available cores, and an empty designList means the one in the assets folder.
struct Options {
    std::vector<int> levels;
    int jobs = 0;
    bool json = false, quiet = false, classes = false, search = false, verbose = false;
    std::optional<Vector2> around;
    std::optional<std::vector<Vector2>> stroke;
    std::string levelFile, designList, assetsDir = INKWARD_ASSETS_DIR;
};

// Returns nothing and sets `error` on a bad command line. Checks that involve two options wait
// until the loop has seen every argument, so the order in which options are given does not matter.
std::optional<Options> Parse(int argc, char** argv, std::string& error) {
    Options o;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves `i` past it, so the loop does not read a value as an
        // option. A value may start with a minus sign, which lets "--around -2,3" through.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Leaving from here skips no cleanup, since the temporary folder is created only after
            // parsing.
            std::fputs(USAGE, stdout);
            std::exit(0);
        } else if (a == "--json") {
            o.json = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--classes") {
            o.classes = true;
        } else if (a == "--search") {
            o.search = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--jobs") {
            if (!value(v)) return std::nullopt;
            char* end = nullptr;
            o.jobs = static_cast<int>(std::strtol(v.c_str(), &end, 10));
            // `*end` rejects trailing text such as "4x"; an empty value converts to 0 and falls to
            // the lower bound.
            if (*end || o.jobs < 1) {
                error = "--jobs needs a whole number of 1 or more";
                return std::nullopt;
            }
        } else if (a == "--around") {
            if (!value(v)) return std::nullopt;
            auto points = engine::ScriptedPointerSource::ParsePoints(v, error);
            if (!points || points->size() != 1) {
                // The point parser's own message is added when there is one; a text that parses
                // but holds two points may have none.
                error = "--around needs one point X,Y" + (error.empty() ? "" : ": " + error);
                return std::nullopt;
            }
            o.around = points->front();
            // A point to search around turns the search on by itself, so --around also conflicts
            // with --try in the check after the loop.
            o.search = true;
        } else if (a == "--try") {
            if (!value(v)) return std::nullopt;
            auto points = engine::ScriptedPointerSource::ParsePoints(v, error);
            if (!points || points->size() < 2) {
                error = "--try needs two points or more" + (error.empty() ? "" : ": " + error);
                return std::nullopt;
            }
            o.stroke = *points;
        } else if (a == "--level-file") {
            if (!value(o.levelFile)) return std::nullopt;
        } else if (a == "--design-list") {
            if (!value(o.designList)) return std::nullopt;
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) return std::nullopt;
        } else if (!a.empty() && a[0] != '-' && ParseLevelRange(a, o.levels)) {
        } else {
            // Reached by unknown options and also by plain words that ParseLevelRange does not
            // accept as a level or a range.
            error = "unknown argument \"" + a + "\"";
            return std::nullopt;
        }
    }
    SortLevels(o.levels);
    if (!o.levelFile.empty()) {
        if (o.levels.size() > 1) {
            error = "--level-file plays one level: give at most one level number";
            return std::nullopt;
        }
        if (!std::filesystem::exists(o.levelFile)) {
            error = "--level-file " + o.levelFile + ": no such file";
            return std::nullopt;
        }
        // Made absolute so that the path still names the same file if the working directory
        // changes later.
        o.levelFile = std::filesystem::absolute(o.levelFile).string();
        // The file still needs a level number to be played and reported under; 1 is used when none
        // was given.
        if (o.levels.empty()) o.levels.push_back(1);
    }
    if (o.search && o.stroke) {
        error = "--search and --try do not go together";
        return std::nullopt;
    }
    return o;
}

// Owns a fresh folder under the system's temporary directory and removes it with its contents at
// the end of its scope. An empty path() means it could not be created, and the caller has to test
// for that.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "levelcheck-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer, and `pattern` holds
        // the real name only after it succeeds.
        if (mkdtemp(pattern.data())) _path = pattern;
    }
    ~TempFolder() {
        // The error_code overload keeps a failed removal from throwing, which in a destructor
        // would end the program.
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    const std::string& path() const { return _path; }

private:
    std::string _path;
};

}  // namespace

// Settles the options, levels, design list and temporary folder first, each failure returning 2
// before a worker starts. Then it runs the levels, collects one JSON report for each, and prints
// them as search or try results or as the check's table. From there on the status can only go from
// 0 to 1.
int main(int argc, char** argv) {
    std::string error;
    const auto options = Parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "levelcheck: %s\n%s", error.c_str(), USAGE);
        return 2;
    }
    // The final 0 keeps a value already in the environment, so a caller can still choose a real
    // driver. Both are set before any session exists.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    const std::string resources = options->assetsDir + "/resources";
    std::vector<int> levels = options->levels;
    if (levels.empty()) levels = ExistingLevels(resources);
    if (levels.empty()) {
        std::fprintf(stderr, "levelcheck: no level templates in %s/gamelevels\n", resources.c_str());
        return 2;
    }
    CheckContext context;
    context.resourcesDir = resources;
    context.levelFile = options->levelFile;
    const std::string designFile =
        options->designList.empty() ? resources + "/leveldata/IW_LevelData.json" : options->designList;
    auto design = DesignNotes::Load(designFile, error);
    if (!design) {
        std::fprintf(stderr, "levelcheck: %s\n", error.c_str());
        return 2;
    }
    context.design = *design;

    // Declared in main so that the folder outlasts the whole run; the sessions are built on its
    // path.
    TempFolder data;
    if (data.path().empty()) {
        std::perror("levelcheck: temporary folder");
        return 2;
    }
    SessionOptions session;
    session.assetsDir = options->assetsDir;
    session.levelFile = options->levelFile;
    // The session gets a design list only when the user named one, while the checker's context has
    // one in either case.
    if (!options->designList.empty()) session.designList = context.design.list();
    session.verbose = options->verbose;
    const int workers = options->jobs > 0 ? options->jobs : AvailableCores();

    // Empty until the first callback below fills it. The second callback dereferences it, so the
    // setup has to run before any level in the same process.
    std::unique_ptr<LevelSession> worker;
    // Progress is for a person watching a terminal; it goes to stderr, so the report on stdout is
    // not mixed with it.
    const bool progress = isatty(STDERR_FILENO) && !options->json && !options->quiet;
    const auto started = std::chrono::steady_clock::now();
    // Keyed by level, so the order in which results arrive does not affect the order of the
    // printed reports.
    std::map<int, Json> results;
    // The three callbacks set up a worker, turn one level into JSON text, and take that text back.
    // Reports are passed as strings, dumped in the second callback and parsed again in the third.
    RunWorkers(
        workers, levels,
        [&] {
            worker = std::make_unique<LevelSession>(session, data.path());
            worker->WarmUp();
        },
        [&](int level) {
            LevelChecker checker(*worker, context);
            if (options->search) return checker.Search(level, options->around).dump();
            if (options->stroke) return checker.Try(level, *options->stroke).dump();
            return checker.Check(level).dump();
        },
        [&](int level, const std::string& text) {
            // With exceptions off, text that is not valid JSON gives a discarded value. It is
            // replaced by a bare report with ok false, which the check counts as a failed level.
            Json r = Json::parse(text, nullptr, false);
            if (r.is_discarded()) r = {{"level", level}, {"ok", false}};
            // The level is stored only after this line is printed, hence the + 1: the first result
            // shows as 1. The trailing spaces cover what is left of a longer earlier line.
            if (progress)
                std::fprintf(stderr, "\rchecked level %d (%zu of %zu)   ", level, results.size() + 1,
                             levels.size());
            results[level] = std::move(r);
        });
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Returns to the start of the progress line and erases it, so the report does not begin behind
    // it.
    if (progress) std::fputs("\r\033[K", stderr);

    int status = 0;
    std::vector<Json> reports;
    // Walks the requested levels rather than the results, so a level that never reported is
    // noticed too.
    for (int level : levels) {
        auto it = results.find(level);
        if (it == results.end()) {
            status = 1;
            // Stands in for the missing report, with empty lists under the keys a check's report
            // carries. It has no outcome, so --try prints it as "crashed".
            Json lost = {{"level", level},
                         {"ok", false},
                         {"problems", {"the worker checking it died"}},
                         {"notes", Json::array()},
                         {"strays", Json::array()},
                         {"genericWins", Json::array()},
                         {"families", Json::array()},
                         {"classes", Json::array()}};
            reports.push_back(lost);
            continue;
        }
        reports.push_back(it->second);
    }
    // Search and try results have their own output and return before the table and summary, which
    // read pass or fail from `ok`.
    if (options->search || options->stroke) {
        for (const Json& r : reports) {
            if (options->json) {
                std::printf("%s\n", r.dump().c_str());
            } else if (options->search) {
                std::fputs(SearchText(r).c_str(), stdout);
            } else {
                std::printf("level %d: %s", r.value("level", 0),
                            r.value("outcome", std::string("crashed")).c_str());
                // Only a finished game has a time worth printing; other outcomes go without one.
                if (r.value("outcome", "") == "won" || r.value("outcome", "") == "lost")
                    std::printf(" at %.2fs", r.value("seconds", 0.0));
                std::printf(" (stroke %.2f units, the game kept %.2f)\n", r.value("length", 0.0),
                            r.value("drawn", 0.0));
                const Json conditions = r.value("conditions", Json::array());
                // Wins are counted and every other outcome is spelled out. Won, lost, won prints
                // "won in 2 of 3 start conditions; lost at" and the name of the second condition.
                int won = 0;
                std::string others;
                for (const auto& c : conditions) {
                    if (c.value("outcome", "") == "won") {
                        ++won;
                        continue;
                    }
                    char word[96];
                    // Bounded by the buffer: a long condition name is cut at 95 characters.
                    std::snprintf(word, sizeof word, "; %s at %s", c.value("outcome", "crashed").c_str(),
                                  c.value("condition", "").c_str());
                    others += word;
                }
                if (!conditions.empty())
                    std::printf("  won in %d of %zu start conditions%s\n", won, conditions.size(), others.c_str());
                for (const auto& e : r.value("errors", Json::array()))
                    std::printf("  logged error: %s\n", e.get<std::string>().c_str());
            }
            // A stroke that loses is a valid answer and leaves the status at 0; an error entry or
            // a crash sets it to 1.
            if (r.contains("error") || r.value("outcome", "") == "crashed") status = 1;
        }
        return status;
    }
    if (!options->json && !options->quiet) std::fputs(LevelHeader().c_str(), stdout);
    for (const Json& r : reports) {
        // A report without an `ok` entry counts as failed.
        if (!r.value("ok", false)) status = 1;
        // JSON output has every level, even with --quiet, which thins out only the table.
        if (options->json)
            std::printf("%s\n", r.dump().c_str());
        else if (!options->quiet || !r.value("ok", false))
            std::fputs(LevelLine(r).c_str(), stdout);
    }
    if (!options->json) {
        // No more workers than levels can be busy, so 16 workers on 3 levels are reported as 3.
        std::fputs(Summary(reports, wall, std::min<int>(workers, static_cast<int>(levels.size()))).c_str(),
                   stdout);
        // Skipped for JSON along with the summary, so that stdout holds nothing but one object per
        // line.
        if (options->classes) std::fputs(ClassTable(reports).c_str(), stdout);
    }
    return status;
}
