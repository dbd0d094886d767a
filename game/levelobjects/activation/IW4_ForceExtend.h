// The same impulse release as IW4_ObjForce2, under the name later levels use.
#pragma once

#include "game/levelobjects/activation/KinematicImpulseBody.h"

class IW4_ForceExtend : public KinematicImpulseBody {};
