// A lower layer that includes only itself and what lies outside the game.
#pragma once

#include <vector>

#include "core/Sounds.h"
#include "platform/engine/Object.h"
