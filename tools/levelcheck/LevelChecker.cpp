/*
 * Plays a level with many drawn lines and turns the outcomes into a JSON report. InLevel loads the
 * level in a child process, and PlayForked starts a further child for each stroke, so strokes
 * begin from the same loaded state and a crash becomes a record instead of ending the checker.
 * Survey supplies the lines to play. Check gathers guide, stray and generic runs and passes them
 * to Judge, which plays nothing; Search and Try use the same machinery for candidate lines and for
 * one given line. Results cross the process boundary as JSON text.
 */
#include "tools/levelcheck/LevelChecker.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "game/core/IW_GameManager.h"
#include "game/core/IW_GameUIControl.h"
#include "platform/engine/Resources.h"
#include "tools/levelcheck/LevelFacts.h"
#include "tools/levelcheck/Processes.h"

namespace levelcheck {

namespace {

using Json = nlohmann::json;

constexpr float STRAY_CLEARANCE = 0.3f;
constexpr float STRAY_SHIFT = 0.7f;
// Counts the starting place too, so a stray line is moved at most three times before it is given
// up.
constexpr int STRAY_PLACES = 4;
// The line keeps a point only every minimum distance, so its end can fall short by up to one.
constexpr float DRAWN_LENGTH_SLACK = 0.15f;
// A player waits this long at most for a falling or sliding character to come to rest, and
// draws around where it rests when that is this far from where it started.
constexpr double SETTLE_SECONDS = 4.0;
constexpr float RESTING_MOVE = 0.3f;

// Two decimals are a hundredth of a unit: two pixels on the reference screen.
double Rounded(double v) {
    return std::round(v * 100) / 100;
}

// Points are rounded on the way into JSON, and the checks play the strokes read back from it, so a
// reported line is the line that was played.
Json StrokesToJson(const std::vector<Stroke>& strokes) {
    Json out = Json::array();
    for (const Stroke& s : strokes) out.push_back({{"label", s.label}, {"points", PointsToJson(s.points)}});
    return out;
}

// Generic answers of one kind ("plain", "fitted", "resting"), drawn after `wait` seconds.
void AddAnswers(Json& to, const std::vector<Stroke>& strokes, const char* kind, double wait = 0) {
    for (Json answer : StrokesToJson(strokes)) {
        answer["kind"] = kind;
        answer["wait"] = wait;
        to.push_back(std::move(answer));
    }
}

// Has the same "outcome" and "errors" keys as a finished run, so callers can read both kinds
// alike.
Json RunFailure(const ChildOutcome& child) {
    return {{"outcome", "crashed"}, {"failure", child.failure}, {"errors", Json::array()}};
}

// A child that failed and a child whose output is not JSON both come back as "crashed", so callers
// need no separate error path. The value is otherwise whatever the child sent, which may be an
// array.
Json ParseChild(const ChildOutcome& child) {
    if (!child.ok) return RunFailure(child);
    Json j = Json::parse(child.output, nullptr, false);
    if (j.is_discarded())
        return {{"outcome", "crashed"}, {"failure", "unreadable run output"}, {"errors", Json::array()}};
    return j;
}

// Adds a message once however many runs logged it; a message already in the report is skipped.
void AddErrors(Json& report, const Json& run) {
    if (!run.contains("errors")) return;
    for (const auto& e : run["errors"]) {
        bool seen = false;
        for (const auto& known : report["errors"]) seen = seen || known == e;
        if (!seen) report["errors"].push_back(e);
    }
}

}  // namespace

// Dividing the step of one frame by the frame time gives units per second. Rounding to a tenth
// keeps float noise out of the text, and %g drops a trailing zero.
std::string DrawCondition::Label() const {
    char text[48];
    std::snprintf(text, sizeof text, "phase %d/%d, %g u/s", phase, PHASES,
                  std::round(stepPerFrame / LevelSession::FRAME * 10) / 10);
    return text;
}

// The index in this list is the "condition" number stored in run records, so the order matters to
// every reader of them. Index 0 is the careful finger at BASE_PHASE; the other phases follow,
// wrapping at PHASES, and then the quick finger repeats them. With 4 phases and base 2 the phases
// would run 2, 3, 0, 1, 2, 3, 0, 1.
std::vector<DrawCondition> GuideConditions() {
    // A careful finger tracing the hint (a point of the line every 0.15 units) and one twice as
    // quick (every 0.2: fewer, farther points make a lighter, bumpier line), each at every phase.
    // The careful finger must win at every phase; the quick one is reported, since the line's
    // weight decides some levels and those want a new layout rather than a moved guide.
    std::vector<DrawCondition> out;
    // The same value is copied into the loop, so the exact comparison that marks a condition as
    // required holds for this step.
    const float slow = engine::ScriptedPointerSource::DRAW_STEP_WORLD_UNITS;
    for (float step : {slow, 0.1f})
        for (int k = 0; k < DrawCondition::PHASES; ++k)
            out.push_back({(DrawCondition::BASE_PHASE + k) % DrawCondition::PHASES, step, step == slow});
    return out;
}

// Anything but an array gives no points, and entries that are not pairs are skipped, so callers
// must check the size of the result. The two members of a pair have to be numbers.
std::vector<Vector2> PointsFromJson(const Json& points) {
    std::vector<Vector2> out;
    if (!points.is_array()) return out;
    for (const auto& p : points)
        if (p.is_array() && p.size() == 2) out.push_back({p[0].get<float>(), p[1].get<float>()});
    return out;
}

Json PointsToJson(const std::vector<Vector2>& points) {
    Json out = Json::array();
    for (const Vector2& p : points) out.push_back({Rounded(p.x), Rounded(p.y)});
    return out;
}

// A level file given in the context replaces the path the game would use, whatever the level
// number.
std::string LevelChecker::TemplateFile(int level) const {
    if (!_context.levelFile.empty()) return _context.levelFile;
    return engine::Resources::FilePath(IW_GameManager::LevelPath(level));
}

// Needs a loaded level, so it is called from inside InLevel. The arrays set first are present even
// without a character, which lets Check and Judge loop over them; "figure" and "candidates" appear
// only when there is something to put there. `around` has no effect unless a search is asked for.
Json LevelChecker::Survey(bool withSearch, std::optional<Vector2> around) {
    Json out;
    out["guide"] = PointsToJson(IW_GameUIControl::GuidePoints());
    out["protect"] = _session.ProtectSeconds();
    out["strays"] = Json::array();
    out["unplaced"] = Json::array();
    out["generic"] = Json::array();
    if (auto figure = _session.FindCharacter()) {
        out["figure"] = {figure->centre.x, figure->centre.y, figure->radius};
        const Stage stage = _session.StageAround();
        AddAnswers(out["generic"], GenericAnswers(*figure), "plain");
        AddAnswers(out["generic"], FittedAnswers(*figure, stage), "fitted");
        // Where the character rests once it has fallen or slid, found in a run of its own.
        const Json resting = ParseChild(RunInChild([&]() -> std::string {
            double waited = 0;
            // Settling advances the level, which is why it happens in a child: the strokes played
            // later still start from the untouched level. The time waited is stored with the
            // answers, so Check can hold the same strokes back that long.
            const std::optional<Figure> rest = _session.Settle(SETTLE_SECONDS, waited);
            // An empty array is a valid result here: a character that hardly moved is already
            // covered by the answers around its starting place.
            if (!rest || Vector2::Distance(rest->centre, figure->centre) < RESTING_MOVE) return "[]";
            Json answers = Json::array();
            AddAnswers(answers, RestingAnswers(*rest, _session.StageAround()), "resting", waited);
            return answers.dump();
        }));
        // A failed child gives an object instead of an array, and then no resting answers are
        // added.
        if (resting.is_array())
            for (const auto& answer : resting) out["generic"].push_back(answer);
        std::vector<Stroke> strays;
        for (Stroke s : StrayLines(*figure, _context.strayMinDistance)) {
            // A stray line goes where there is nothing: moved toward the middle until free.
            const float shift = s.points.front().x < 0 ? STRAY_SHIFT : -STRAY_SHIFT;
            bool placed = false;
            // The first point decides the direction: a line starting at x = -3 is tried at -3,
            // -2.3, -1.6 and -0.9, one starting at 3 at the mirrored places.
            for (int place = 0; place < STRAY_PLACES && !placed; ++place) {
                placed = true;
                // Samples each segment at its ends and its quarter points. The step of 0.25 is
                // exact in binary, so t reaches 1 and the end point is tested.
                for (size_t i = 1; i < s.points.size(); ++i)
                    for (float t = 0; t <= 1.0f; t += 0.25f)
                        placed = placed && !_session.Occupied(Vector2::Lerp(s.points[i - 1], s.points[i], t),
                                                              STRAY_CLEARANCE);
                if (!placed)
                    for (Vector2& p : s.points) p.x += shift;
            }
            // A line without a free place is not played; its label is kept so that Judge can
            // mention it.
            if (placed)
                strays.push_back(s);
            else
                out["unplaced"].push_back(s.label);
        }
        out["strays"] = StrokesToJson(strays);
        // A given point takes precedence over the character as the centre of the search.
        if (withSearch)
            out["candidates"] =
                StrokesToJson(around ? SearchCandidatesAt(*around) : SearchCandidates(*figure));
    } else if (withSearch && around) {
        // With a point to search around, candidates can be built even when no character was found.
        out["candidates"] = StrokesToJson(SearchCandidatesAt(*around));
    }
    return out;
}

// The child plays on its own copy of the session, so the caller can play the next stroke from the
// same state without loading again.
Json LevelChecker::PlayForked(const std::vector<Vector2>& stroke, double waitFirst, float stepPerFrame) {
    return ParseChild(RunInChild([&]() -> std::string {
        const PlayResult r = _session.Play(stroke, waitFirst, stepPerFrame);
        Json out = {{"outcome", OutcomeName(r.outcome)},
                    {"seconds", r.decidedAt},
                    {"simulated", r.simulated},
                    {"drawn", r.drawnLength},
                    {"drawnPoints", r.drawnPoints}};
        // The errors logged during play exist in the child's session, so they have to travel in
        // its output.
        out["errors"] = _session.TakeErrors();
        return out.dump();
    }));
}

// Gives `work` a report that already holds the level and the loading errors, and sends back what
// `work` returns; it must return that report for those entries to survive. A failed load gives
// "loadError" and skips `work`. A crash yields the record from RunFailure, which has no "level".
Json LevelChecker::InLevel(int level, const std::function<Json(Json&)>& work, float stepPhase) {
    return ParseChild(RunInChild([&]() -> std::string {
        Json report = {{"level", level}, {"errors", Json::array()}};
        std::string error;
        const bool loaded = _session.Load(level, error, stepPhase);
        // Taken before the load result is looked at, so a failed load still reports what was
        // logged.
        for (const auto& e : _session.TakeErrors()) report["errors"].push_back(e);
        if (!loaded) {
            report["loadError"] = error;
            return report.dump();
        }
        return work(report).dump();
    }));
}

// Plays the conditions that start at one phase, a slow and a quick run, because the phase is fixed
// when the level is loaded. `phase` must match the session's and lie below PHASES, or nothing
// matches and the array stays empty. `simulated` is added to, not reset.
Json LevelChecker::PlayConditions(const std::vector<Vector2>& stroke, int phase, double& simulated) {
    const std::vector<DrawCondition> conditions = GuideConditions();
    Json runs = Json::array();
    for (size_t c = 0; c < conditions.size(); ++c) {
        if (conditions[c].phase != phase) continue;
        Json run = PlayForked(stroke, 0, conditions[c].stepPerFrame);
        simulated += run.value("simulated", 0.0);
        // Records the place in the full list, not in this array, so runs from different phases can
        // be merged and still be told apart.
        run["condition"] = c;
        runs.push_back(std::move(run));
    }
    return runs;
}

// Completes a report whose base-phase runs are already there, hence k starts at 1. Each further
// phase needs the level loaded anew. A report without "runs" had no guide or never came up, and is
// left as it is. New runs are appended, so condition 0 stays first when it was first before.
void LevelChecker::PlayOtherPhases(int level, const std::vector<Vector2>& stroke, Json& report) {
    if (!report.contains("runs")) return;
    for (int k = 1; k < DrawCondition::PHASES; ++k) {
        const DrawCondition start{(DrawCondition::BASE_PHASE + k) % DrawCondition::PHASES};
        const Json more = InLevel(
            level,
            [&](Json& r) {
                double simulated = 0;
                r["runs"] = PlayConditions(stroke, start.phase, simulated);
                r["simulated"] = simulated;
                return r;
            },
            start.StepPhase());
        AddErrors(report, more);
        report["simulated"] = report.value("simulated", 0.0) + more.value("simulated", 0.0);
        if (more.contains("runs")) {
            for (const auto& run : more["runs"]) report["runs"].push_back(run);
        } else {
            // The level did not come up at this phase: every condition starting there fails.
            const std::string why = more.value("loadError", more.value("failure", std::string("no run")));
            // One record for each condition of the phase keeps the total right, so a tally such as
            // "won in 6 of 8" counts these as losses.
            const std::vector<DrawCondition> conditions = GuideConditions();
            for (size_t c = 0; c < conditions.size(); ++c)
                if (conditions[c].phase == start.phase)
                    report["runs"].push_back({{"outcome", "crashed"}, {"failure", why}, {"condition", c}});
        }
    }
}

// The base phase does the most work: the survey, the guide and all stray and generic lines share
// one loaded level. The remaining phases replay just the guide. Judge then builds the final report
// from the collected runs.
Json LevelChecker::Check(int level) {
    const auto started = std::chrono::steady_clock::now();
    Json report = InLevel(
        level,
        [&](Json& r) {
            const Json survey = Survey(false, std::nullopt);
            r["survey"] = survey;
            double simulated = 0;
            // Used for stray and generic lines; it plays at PlayForked's default speed and
            // collects errors and simulated time along the way.
            auto play = [&](const Json& points, double wait = 0) {
                Json run = PlayForked(PointsFromJson(points), wait);
                AddErrors(r, run);
                simulated += run.value("simulated", 0.0);
                return run;
            };
            const std::vector<Vector2> guide = PointsFromJson(survey["guide"]);
            // A line needs two points. With fewer, "runs" stays absent, which stops
            // PlayOtherPhases and makes Judge report a missing guide.
            if (guide.size() >= 2) {
                r["runs"] = PlayConditions(guide, DrawCondition::BASE_PHASE, simulated);
                for (const auto& run : r["runs"]) AddErrors(r, run);
            }
            r["strayRuns"] = Json::array();
            // Judge pairs these runs with the survey by index, so there must be one run for each
            // stray line, in the same order. The same holds for the generic runs below.
            for (const auto& stray : survey["strays"]) r["strayRuns"].push_back(play(stray["points"]));
            r["genericRuns"] = Json::array();
            for (const auto& answer : survey["generic"])
                r["genericRuns"].push_back(play(answer["points"], answer.value("wait", 0.0)));
            r["simulated"] = simulated;
            return r;
        },
        DrawCondition{DrawCondition::BASE_PHASE}.StepPhase());
    // Done outside the first child, since every phase starts with its own load. The survey is
    // missing if the level crashed or did not load.
    if (report.contains("survey")) PlayOtherPhases(level, PointsFromJson(report["survey"]["guide"]), report);
    report = Judge(level, report);
    report["wallMs"] =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
            .count();
    return report;
}

// Sorts findings into problems, which fail the level, and notes, which do not. The arrays are
// created up front, so a reader of the report finds them even after a crash or a failed load.
Json LevelChecker::Judge(int level, const Json& runs) const {
    Json report = {{"level", level},
                   {"file", TemplateFile(level)},
                   {"ok", false},
                   {"problems", Json::array()},
                   {"notes", Json::array()},
                   {"errors", Json::array()},
                   {"strays", Json::array()},
                   {"generic", Json::array()},
                   {"genericWins", Json::array()},
                   {"families", Json::array()},
                   {"classes", Json::array()}};
    auto problem = [&](const std::string& text) { report["problems"].push_back(text); };
    auto note = [&](const std::string& text) { report["notes"].push_back(text); };
    AddErrors(report, runs);

    std::string error;
    // The facts come from the level file, not from the runs, so families and classes can be listed
    // for a level that crashed.
    if (auto facts = LevelFacts::Read(report["file"], _context.resourcesDir, error)) {
        report["families"] = facts->Families();
        report["classes"] = facts->classes();
    } else {
        problem(error);
    }
    // Three cases: no declaration, a declaration with a reason, and one with an empty reason,
    // which is itself a problem and excuses nothing.
    const std::optional<std::string> exception = _context.design.StrayException(level);
    if (exception) report["strayException"] = *exception;
    if (exception && exception->empty()) problem("declares a stray-line exception without a reason");

    // The crash and load cases come first because those reports have no survey, and the last
    // branch reads it without asking.
    if (runs.value("outcome", "") == "crashed") {
        problem("the level crashed: " + runs.value("failure", std::string()));
    } else if (runs.contains("loadError")) {
        problem(runs["loadError"].get<std::string>());
    } else {
        const Json& survey = runs["survey"];
        report["protect"] = survey["protect"];
        report["simulated"] = Rounded(runs.value("simulated", 0.0));
        const std::vector<Vector2> guide = PointsFromJson(survey["guide"]);
        const float guideLength = PolylineLength(guide);
        report["guide"] = {{"length", Rounded(guideLength)}};
        if (!runs.contains("runs") || runs["runs"].empty()) {
            problem("no guide line (the \"Hint\" object needs two points or more)");
        } else {
            // The guide wins only when it wins in every required condition; the first of those
            // runs that does not gives the outcome and the seconds, else the first condition's
            // run. Losses in the others are noted.
            const std::vector<DrawCondition> conditions = GuideConditions();
            std::string outcome = "won", failure;
            // A drawn length of -1 means that no run has won yet; it is shown as 0 in the report
            // and skips the length check.
            double drawn = -1, seconds = 0;
            std::string drawnIn;
            int won = 0;
            // Outcome and speed of the runs that did not win, with the phases each came at.
            std::vector<std::pair<std::string, std::string>> losses, advisory;
            Json played = Json::array();
            for (const auto& run : runs["runs"]) {
                const int c = run.value("condition", -1);
                const DrawCondition condition =
                    c >= 0 && c < static_cast<int>(conditions.size()) ? conditions[c] : DrawCondition{};
                const std::string o = run.value("outcome", "crashed");
                played.push_back({{"condition", condition.Label()},
                                  {"outcome", o},
                                  {"seconds", Rounded(run.value("seconds", 0.0))},
                                  {"drawn", Rounded(run.value("drawn", 0.0))}});
                // The seconds of condition 0 stand unless a required run loses, in which case the
                // first such loss overwrites them.
                if (c == 0) seconds = run.value("seconds", 0.0);
                if (o == "won") {
                    ++won;
                    // Keeps the shortest line among the winning runs, with the condition it came
                    // from, so the length check below looks at the worst win.
                    if (drawn < 0 || run.value("drawn", 0.0) < drawn) {
                        drawn = run.value("drawn", 0.0);
                        drawnIn = condition.Label();
                    }
                    continue;
                }
                // Once set, the outcome is no longer "won", so later losses do not replace the
                // first one.
                if (outcome == "won" && condition.required) {
                    outcome = o;
                    seconds = run.value("seconds", 0.0);
                    failure = run.value("failure", std::string());
                }
                auto& list = condition.required ? losses : advisory;
                char speed[32], phase[16];
                std::snprintf(speed, sizeof speed, "%s at %g u/s", o.c_str(),
                              std::round(condition.stepPerFrame / LevelSession::FRAME * 10) / 10);
                std::snprintf(phase, sizeof phase, "%d/%d", condition.phase, DrawCondition::PHASES);
                // Losses with the same outcome and speed share an entry that collects phases: two
                // crashes could read "crashed at 6 u/s in phase 2/4 3/4".
                auto it = std::find_if(list.begin(), list.end(), [&](const auto& l) { return l.first == speed; });
                if (it == list.end())
                    list.push_back({speed, phase});
                else
                    it->second += std::string(" ") + phase;
            }
            report["guide"]["outcome"] = outcome;
            report["guide"]["seconds"] = Rounded(seconds);
            report["guide"]["drawn"] = Rounded(std::max(drawn, 0.0));
            report["guide"]["conditions"] = played;
            auto where = [](const std::vector<std::pair<std::string, std::string>>& list) {
                std::string text;
                for (const auto& [what, phases] : list)
                    text += (text.empty() ? "" : "; ") + what + " in phase " + phases;
                return text;
            };
            const std::string tally =
                " (won in " + std::to_string(won) + " of " + std::to_string(played.size()) + ")";
            report["guide"]["quickFingerLoses"] = !advisory.empty();
            if (!advisory.empty())
                note("the guide loses to a quicker finger: " + where(advisory) + tally);
            // `won` also counts the quick finger. When that one alone wins, the last branch
            // applies, since a required run still lost.
            if (won == 0 && outcome == "crashed")
                problem("the guide run crashed: " + failure);
            else if (won == 0)
                problem("the guide line does not win (" + outcome + ")");
            else if (outcome != "won")
                problem("the guide line does not win in every start phase: " + where(losses) + tally);
            // With a share of 0.9 and a guide of 10 units the limit would be 9 - 0.15 = 8.85: a
            // kept length of 8.80 is a problem, 8.90 is not.
            if (drawn >= 0 && drawn < _context.drawableShare * guideLength - DRAWN_LENGTH_SLACK) {
                char text[200];
                std::snprintf(text, sizeof text,
                              "the guide cannot be drawn in one go: the game kept %.2f of its %.2f units (%s)",
                              drawn, guideLength, drawnIn.c_str());
                problem(text);
            }
        }
        if (!survey.contains("figure")) problem("no character (an object tagged \"Player\" with a collider)");
        std::string strayWins;
        int strayWinCount = 0;
        for (size_t i = 0; i < survey["strays"].size(); ++i) {
            const Json& stray = survey["strays"][i];
            const std::string label = stray["label"];
            const std::string outcome = runs["strayRuns"][i].value("outcome", "crashed");
            report["strays"].push_back({{"label", label}, {"outcome", outcome}, {"points", stray["points"]}});
            if (outcome == "crashed")
                problem(label + " crashed: " + runs["strayRuns"][i].value("failure", ""));
            if (outcome == "not drawn") note("the " + label + " could not be drawn");
            // A run without a decision counts like a win, because the stray line did not clearly
            // lose; the text marks it as undecided. A crash is a problem of its own and is not
            // counted here.
            if (outcome == "won" || outcome == "undecided") {
                ++strayWinCount;
                strayWins += (strayWins.empty() ? "" : "; ") + label + " (" +
                             PointsText(PointsFromJson(stray["points"])) + ")" +
                             (outcome == "won" ? "" : " undecided");
            }
        }
        if (strayWinCount > 0) {
            const std::string text = std::to_string(strayWinCount) + " of " +
                                     std::to_string(survey["strays"].size()) +
                                     " stray lines win: " + strayWins;
            // A declared reason turns the wins into a note; without one they fail the level.
            if (exception && !exception->empty())
                note(text + " (declared: " + *exception + ")");
            else
                problem(text + "; the level does not need a line there");
        }
        for (const auto& label : survey["unplaced"])
            note("no free place for the " + label.get<std::string>());
        // Points out a declaration that no stray run bears out, so that it can be removed from the
        // design list.
        if (exception && !exception->empty() && strayWinCount == 0)
            note("declares a stray-line exception, but every stray line loses");
        for (size_t i = 0; i < survey["generic"].size(); ++i) {
            const Json& answer = survey["generic"][i];
            const std::string label = answer["label"];
            const std::string outcome = runs["genericRuns"][i].value("outcome", "crashed");
            report["generic"].push_back({{"label", label},
                                         {"kind", answer.value("kind", "plain")},
                                         {"outcome", outcome},
                                         {"points", answer["points"]}});
            // A generic win is recorded but is neither a problem nor a note; of these runs, a
            // crash alone fails the level.
            if (outcome == "won") report["genericWins"].push_back(label);
            if (outcome == "crashed")
                problem(label + " crashed: " + runs["genericRuns"][i].value("failure", ""));
        }
    }
    // Covers errors from loading as well as those merged from runs. This comes before "ok" is set,
    // which must be last because it depends on the finished problem list.
    for (const auto& e : report["errors"]) problem("logged error: " + e.get<std::string>());
    report["ok"] = report["problems"].empty();
    return report;
}

// Plays every candidate line once and returns the winning ones, shortest first. Without `around`
// the candidates are built around the character.
Json LevelChecker::Search(int level, std::optional<Vector2> around) {
    Json report = InLevel(level, [&](Json& r) {
        const Json survey = Survey(true, around);
        r["winners"] = Json::array();
        r["tried"] = 0;
        if (!survey.contains("candidates")) {
            r["error"] = "no character to search around (give --around X,Y)";
            return r;
        }
        std::vector<std::pair<float, Json>> winners;
        for (const auto& candidate : survey["candidates"]) {
            const std::vector<Vector2> points = PointsFromJson(candidate["points"]);
            const Json run = PlayForked(points);
            AddErrors(r, run);
            // Counted before the outcome is looked at, so losses and crashes are included.
            r["tried"] = r["tried"].get<int>() + 1;
            if (run.value("outcome", "") != "won") continue;
            const float length = PolylineLength(points);
            winners.push_back({length,
                               {{"label", candidate["label"]},
                                {"length", Rounded(length)},
                                {"seconds", Rounded(run.value("seconds", 0.0))},
                                {"points", candidate["points"]}}});
        }
        // Sorts by the unrounded length; lines of equal length keep the order in which the
        // candidates were generated.
        std::stable_sort(winners.begin(), winners.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [length, winner] : winners) r["winners"].push_back(std::move(winner));
        return r;
    });
    // A crash of the level child replaces the whole report, so the error text and the empty winner
    // list are filled in here, outside the child. Callers can then read "winners" in every case.
    if (report.value("outcome", "") == "crashed")
        report["error"] = "the level crashed: " + report.value("failure", "");
    if (report.contains("loadError")) report["error"] = report["loadError"];
    if (!report.contains("winners")) report["winners"] = Json::array();
    return report;
}

Json LevelChecker::Try(int level, const std::vector<Vector2>& stroke) {
    // Played as the guide is: in every condition; the first condition's run is the one reported,
    // with how the others went.
    Json report = InLevel(
        level,
        [&](Json& r) {
            double simulated = 0;
            r["runs"] = PlayConditions(stroke, DrawCondition::BASE_PHASE, simulated);
            for (const auto& run : r["runs"]) AddErrors(r, run);
            return r;
        },
        DrawCondition{DrawCondition::BASE_PHASE}.StepPhase());
    PlayOtherPhases(level, stroke, report);
    if (report.contains("loadError")) {
        // Gives a failed load the same shape as a crash, so the caller has one kind of failure to
        // handle.
        report["outcome"] = "crashed";
        report["failure"] = report["loadError"];
    } else if (report.contains("runs") && !report["runs"].empty()) {
        // The base phase was played first and its slow run leads, so this is condition 0.
        const Json first = report["runs"][0];
        // Keys that the run lacks are skipped, such as "failure" after a normal run. The copied
        // "simulated" replaces the sum over the phases.
        for (const char* key : {"outcome", "failure", "seconds", "simulated", "drawn", "drawnPoints"})
            if (first.contains(key)) report[key] = first[key];
        const std::vector<DrawCondition> conditions = GuideConditions();
        report["conditions"] = Json::array();
        for (const auto& run : report["runs"]) {
            const int c = run.value("condition", 0);
            report["conditions"].push_back({{"condition", conditions[c].Label()},
                                            {"outcome", run.value("outcome", "crashed")},
                                            {"seconds", Rounded(run.value("seconds", 0.0))}});
        }
        // The full records are dropped once the short "conditions" list has been made from them.
        report.erase("runs");
    }
    // Set again because a crash record carries no level. The length is that of the stroke asked
    // for; "drawn" tells how much the game kept.
    report["level"] = level;
    report["length"] = Rounded(PolylineLength(stroke));
    return report;
}

}  // namespace levelcheck
