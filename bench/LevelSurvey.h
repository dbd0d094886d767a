// Every level of the game played once by its guide line, to choose the levels the step benchmarks
// use and to count what the hazards allocate.
//
// The rule: a level's load is the mean, over the fixed steps after the finger lifts (the hazards
// running) until the level is decided, of Box2D bodies plus contacts in its world. The busiest
// level has the highest load; the typical level is the median one by load (the lower of the two
// middle ones). Ties go to the lower level number.
#pragma once

#include <cstdint>
#include <vector>

namespace bench {

struct LevelFacts {
    int level = 0;
    bool played = false;  // the level came up and was decided
    double load = 0;
    int hazardFrames = 0;                // frames after the release frame, before the deciding one
    std::uint64_t hazardAllocations = 0;             // operator new calls in those frames, by any thread
    std::uint64_t hazardFrameThreadAllocations = 0;  // those the thread running the frames made
};

struct Survey {
    std::vector<LevelFacts> levels;
    int busiest = 0;
    int typical = 0;
};

// Played on first use, then kept for the process.
const Survey& LevelSurvey();

}  // namespace bench
