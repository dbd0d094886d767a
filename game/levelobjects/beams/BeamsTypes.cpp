// One statement per component.
#include "game/levelobjects/beams/BeamsTypes.h"

#include "game/levelobjects/beams/Hand45.h"
#include "game/levelobjects/beams/IW2_LightingDeath.h"
#include "game/levelobjects/beams/IW4_LightingTrigger.h"
#include "game/levelobjects/beams/Lighting17.h"
#include "game/levelobjects/beams/Tongue66.h"
#include "platform/engine/Reflection.h"

// Ties the type and field names of the beam components to member pointers in the reflection
// registry. The strings are lookup keys separate from the C++ identifiers: renaming a member
// leaves its key alone, while changing a key cuts off data that uses the old one.
void RegisterBeamsTypes() {
    using engine::Register;
    // desVfx is declared in BeamHazard, so &Tongue66::desVfx is a pointer to a base-class member;
    // the next three registrations rely on Field accepting that too.
    Register<Tongue66>("Tongue66")
        .Field("tongueLine", &Tongue66::tongueLine)
        .Field("tongueColor", &Tongue66::tongueColor)
        .Field("desVfx", &Tongue66::desVfx);
    Register<Hand45>("Hand45")
        .Field("tongueLine", &Hand45::tongueLine)
        .Field("tongueColor", &Hand45::tongueColor)
        .Field("desVfx", &Hand45::desVfx);
    Register<Lighting17>("Lighting17")
        .Field("thunderLine", &Lighting17::thunderLine)
        .Field("thunderColor", &Lighting17::thunderColor)
        .Field("desVfx", &Lighting17::desVfx);
    // forceSpeed counts only with canForce set: a value of 5 then gives the push (5, 0).
    Register<IW2_LightingDeath>("IW2_LightingDeath")
        .Field("thunderLine", &IW2_LightingDeath::thunderLine)
        .Field("thunderColor", &IW2_LightingDeath::thunderColor)
        .Field("desVfx", &IW2_LightingDeath::desVfx)
        .Field("dir", &IW2_LightingDeath::dir)
        .Field("canForce", &IW2_LightingDeath::canForce)
        .Field("forceSpeed", &IW2_LightingDeath::forceSpeed);
    // There is no desVfx here because this type derives directly from LineFinishedBehaviour.
    Register<IW4_LightingTrigger>("IW4_LightingTrigger")
        .Field("thunderLine", &IW4_LightingTrigger::thunderLine)
        .Field("thunderColor", &IW4_LightingTrigger::thunderColor)
        .Field("dir", &IW4_LightingTrigger::dir)
        .Field("canForce", &IW4_LightingTrigger::canForce)
        .Field("forceSpeed", &IW4_LightingTrigger::forceSpeed)
        .Field("targetOfLighting", &IW4_LightingTrigger::targetOfLighting)
        .Field("delayActionTime", &IW4_LightingTrigger::delayActionTime)
        .Field("OnLighted", &IW4_LightingTrigger::OnLighted);
}
