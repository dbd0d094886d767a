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
    nlohmann::json InLevel(int level, const std::function<nlohmann::json(nlohmann::json&)>& work);
    nlohmann::json Survey(bool withSearch, std::optional<Vector2> around);
    nlohmann::json PlayForked(const std::vector<Vector2>& stroke, double waitFirst = 0);
    // Turns the runs of Check into the level's verdict.
    nlohmann::json Judge(int level, const nlohmann::json& runs) const;
    std::string TemplateFile(int level) const;

    LevelSession& _session;
    const CheckContext& _context;
};

std::vector<Vector2> PointsFromJson(const nlohmann::json& points);
nlohmann::json PointsToJson(const std::vector<Vector2>& points);

}  // namespace levelcheck
