// The checks of one level, run from a worker process: a process of its own loads the level and
// finds the guide line, the character and the strokes to try; every stroke is then played in a
// process forked from that loaded level, so that no run sees what another left behind. Reports
// are JSON objects.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tools/levelcheck/DesignNotes.h"
#include "tools/levelcheck/LevelSession.h"

namespace levelcheck {

// One way a player's finger meets a level: how much of a fixed physics step the frames before have
// left over when the level starts, and how fast the finger draws. 60 Hz frames against the 50 Hz
// step fall into six patterns of steps per frame, one for each sixth of a step held at the start;
// a phase plays the middle of its sixth, so rounding in the accumulator cannot move it into the
// next. Waiting before drawing only moves a level that stands still until the line is done into
// another of the six.
struct DrawCondition {
    int phase = 0;  // which sixth of a fixed step is held when the level loads
    float stepPerFrame = engine::ScriptedPointerSource::DRAW_STEP_WORLD_UNITS;
    bool required = true;  // a guide that loses here fails; elsewhere the loss is noted
    float StepPhase() const { return (static_cast<float>(phase) + 0.5f) / PHASES; }
    std::string Label() const;  // "phase 2/6, 3 u/s"
    static constexpr int PHASES = 6;
    // The stray lines and the generic answers are drawn at this phase: a level loaded one 1/60 s
    // frame into a step.
    static constexpr int BASE_PHASE = 5;
};

// The conditions a guide line is played in, the first being the one the other strokes are drawn in.
std::vector<DrawCondition> GuideConditions();

struct CheckContext {
    DesignNotes design;
    std::string resourcesDir;
    std::string levelFile;  // set when a file is checked in place of the level's template
    // Stray lines closer than this to the character are not drawn.
    float strayMinDistance = 3.0f;
    // A guide counts as drawable in one go when the game accepts this share of its length.
    float drawableShare = 0.9f;
};

class LevelChecker {
public:
    LevelChecker(LevelSession& session, const CheckContext& context) : _session(session), _context(context) {}

    // Guide, stray lines and generic answers; "ok" false with the reasons in "problems".
    nlohmann::json Check(int level);
    // Candidate strokes around the character (or at `around`), the winning ones shortest first.
    nlohmann::json Search(int level, std::optional<Vector2> around);
    // One given stroke.
    nlohmann::json Try(int level, const std::vector<Vector2>& stroke);

private:
    // Runs `work` in a process of its own that has loaded the level; the strokes are then played in
    // processes forked from that one, each starting from the level as it was loaded.
    nlohmann::json InLevel(int level, const std::function<nlohmann::json(nlohmann::json&)>& work,
                           float stepPhase = 0);
    nlohmann::json Survey(bool withSearch, std::optional<Vector2> around);
    // `stroke` in every condition that starts at `phase`, in the level this process has loaded.
    nlohmann::json PlayConditions(const std::vector<Vector2>& stroke, int phase, double& simulated);
    // The same for the other phases, each from a load of its own, added to report["runs"].
    void PlayOtherPhases(int level, const std::vector<Vector2>& stroke, nlohmann::json& report);
    nlohmann::json PlayForked(const std::vector<Vector2>& stroke, double waitFirst = 0,
                              float stepPerFrame = engine::ScriptedPointerSource::DRAW_STEP_WORLD_UNITS);
    // Turns the runs of Check into the level's verdict.
    nlohmann::json Judge(int level, const nlohmann::json& runs) const;
    std::string TemplateFile(int level) const;

    LevelSession& _session;
    const CheckContext& _context;
};

std::vector<Vector2> PointsFromJson(const nlohmann::json& points);
nlohmann::json PointsToJson(const std::vector<Vector2>& points);

}  // namespace levelcheck
