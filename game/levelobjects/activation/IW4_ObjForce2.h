// A body released with an impulse when an editor event calls ForceObj (see KinematicImpulseBody).
#pragma once

#include "game/levelobjects/activation/KinematicImpulseBody.h"

class IW4_ObjForce2 : public KinematicImpulseBody {};
