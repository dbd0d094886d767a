// Builds the level of the stored level index when the game scene loads (a stored level beyond the
// levels that exist is brought back to the last one, and a missing template steps back one level)
// and fits the camera's height to the screen's shape.
#pragma once

#include <string>

#include "platform/engine/Component.h"

// What a game scene built when it loaded.
struct BuiltLevel {
    bool ok = false;  // a level is in the scene
    int level = 0;    // the level number the session plays
    bool fromFile = false;
    int requested = 0;  // the level it was to play (a missing template steps back one)
};

class IW_GameManager : public engine::Behaviour {
public:
    static constexpr const char* LEVEL_PATH_FORMAT = "gamelevels/Level{0}";
    // The reference portrait screen is 1080 pixels wide and shows 200 pixels per world unit.
    static constexpr float REFERENCE_WIDTH_PIXELS = 1080.0f;
    static constexpr float PIXELS_PER_UNIT = 200.0f;

    // Level numbers go up to this; the templates that exist, from level 1 on, may end earlier.
    static constexpr int MAX_LEVEL = 250;

    static std::string LevelPath(int level);
    // The highest level n such that the templates of levels 1 to n all exist (0 when there are none).
    static int LastLevel();
    // A level template file played in place of the stored level's (for designing levels).
    static inline std::string levelFileOverride;

    // What the last game scene built, for callers that report on the run.
    static inline BuiltLevel lastBuilt;

    // The stored level brought within 1..LastLevel(), with a log line and the corrected level
    // stored when it was outside. The loading screen reads the level through this too, so a
    // damaged record sends the player where the game scene will take them.
    static int PlayableStoredLevel();

    void Awake() override;
    void Start() override;

private:
    static bool CreateLevel(int level);
    // False when there is no main camera yet (it may come later in the scene file).
    static bool FitCamera();
    bool _cameraFitted = false;
};
