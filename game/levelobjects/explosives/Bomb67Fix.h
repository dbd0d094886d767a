// Marks a bomb object for the level's own logic; it has no data and no behaviour of its own.
#pragma once

#include "platform/engine/Component.h"

class Bomb67Fix : public engine::Behaviour {};
