// The tag of the character: every hazard, zone and contact that acts on the character tests it.
#pragma once

inline constexpr const char* PLAYER_TAG = "Player";
