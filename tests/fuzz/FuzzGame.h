// What several targets share: the run's own data folder and settings store, and a headless game
// with the game scene open and no level in it, into which level files are instantiated.
#pragma once

#include "platform/engine/Engine.h"

namespace fuzz {

// Points the app data folder and the settings store at DataFolder(); once per run.
void UseDataFolder();
// Made on first use; progress changes stay in memory.
engine::Engine& GameWorld();
constexpr float FRAME = 1.0f / 60.0f;

}  // namespace fuzz
