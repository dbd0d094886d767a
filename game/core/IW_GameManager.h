// Builds the level of the stored level index when the game scene loads (stepping back one level
// when its template is missing) and fits the camera's height to the screen's shape.
#pragma once

#include <string>

#include "platform/engine/Component.h"

class IW_GameManager : public engine::Behaviour {
public:
    static constexpr const char* LEVEL_PATH_FORMAT = "gamelevels/Level{0}";
    // The reference portrait screen is 1080 pixels wide and shows 200 pixels per world unit.
    static constexpr float REFERENCE_WIDTH_PIXELS = 1080.0f;
    static constexpr float PIXELS_PER_UNIT = 200.0f;

    static std::string LevelPath(int level);
    // A level template file played in place of the stored level's (for designing levels).
    static inline std::string levelFileOverride;

    void Awake() override;
    void Start() override;

private:
    static bool CreateLevel(int level);
    // False when there is no main camera yet (it may come later in the scene file).
    static bool FitCamera();
    bool _cameraFitted = false;
};
