// What every way of killing the character shares: the death sound and vibration, and handing the
// loss to the level controller (which ignores it once the level is decided).
#pragma once

class DangerContact {
public:
    static constexpr const char* LOG_DANGER_OBJECT = "Game over----------- Collider with danger object";
    static constexpr const char* LOG_LINE_DRAWN = "------------ Trigger with Line Drawn ---------------";

    DangerContact() = delete;

    // Played for every deadly contact, also after the level is decided.
    static void PlayDeathFeedback();
    static void LoseLevel();
};
