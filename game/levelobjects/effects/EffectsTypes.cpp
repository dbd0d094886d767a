// Field names are the ones level templates and screens use.
#include "game/levelobjects/effects/EffectsTypes.h"

#include "game/levelobjects/effects/GameObjEffects.h"
#include "platform/engine/Reflection.h"

// Binds each string key to a member pointer of GameObjEffects, so a member can be renamed here
// freely while its string must stay as the data spells it.
void RegisterEffectsTypes() {
    using engine::Register;
    // A value given for originPos lasts only until the position effect starts, which overwrites it
    // with the object's current position.
    Register<GameObjEffects>("GameObjEffects")
        .Field("scaleFx", &GameObjEffects::scaleFx)
        .Field("scaleValue", &GameObjEffects::scaleValue)
        .Field("timeToScale", &GameObjEffects::timeToScale)
        .Field("positionFx", &GameObjEffects::positionFx)
        .Field("xValue", &GameObjEffects::xValue)
        .Field("yValue", &GameObjEffects::yValue)
        .Field("timeMoving", &GameObjEffects::timeMoving)
        .Field("originPos", &GameObjEffects::originPos)
        .Field("rotateFx", &GameObjEffects::rotateFx)
        .Field("timeRotate", &GameObjEffects::timeRotate)
        .Field("rotateValue", &GameObjEffects::rotateValue);
}
