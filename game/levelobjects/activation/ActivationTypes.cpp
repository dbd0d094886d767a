// Every activation component with its data fields and the operations editor events may call
// (the impulse bodies are reached only that way).
#include "game/levelobjects/activation/ActivationTypes.h"

#include "game/levelobjects/activation/DynamicAfterDraw.h"
#include "game/levelobjects/activation/Fan85Fix.h"
#include "game/levelobjects/activation/IW2_DelayDynamic.h"
#include "game/levelobjects/activation/IW4_CallAfterDraw.h"
#include "game/levelobjects/activation/IW4_CallOnCollision.h"
#include "game/levelobjects/activation/IW4_ForceExtend.h"
#include "game/levelobjects/activation/IW4_ObjForce2.h"
#include "game/levelobjects/activation/IW5_CallOnEnable.h"
#include "game/levelobjects/activation/IdleRigidbody.h"
#include "game/levelobjects/activation/NormalAfterDraw.h"
#include "game/levelobjects/activation/ObjForce.h"
#include "game/levelobjects/activation/SpringForce.h"
#include "platform/engine/Reflection.h"

namespace {

// Binds the names used in level data to the activation components, their fields and the methods
// that events can call. RegisterActivationTypes makes one registration per component, and this
// helper serves the two impulse bodies, which differ only in name. The strings are what data
// refers to: a member can be renamed freely, but changing its string breaks the data that uses it.
template <typename T>
void RegisterImpulseBody(const char* name) {
    // The impulse classes declare nothing themselves, so these members all come from
    // KinematicImpulseBody.
    engine::Register<T>(name)
        .Field("rb", &T::rb)
        .Field("forceDir", &T::forceDir)
        .Field("_normalSpeed", &T::_normalSpeed)
        .Method("ForceObj", &T::ForceObj);
}

}  // namespace

void RegisterActivationTypes() {
    using engine::Register;
    Register<DynamicAfterDraw>("DynamicAfterDraw")
        .Field("rb", &DynamicAfterDraw::rb)
        .Method("SwitchBodyType", &DynamicAfterDraw::SwitchBodyType);
    // An event calling SwitchBodyType only starts the wait: with delayCall at 2 the body is
    // released two unscaled seconds later, just as after a finished line.
    Register<IW2_DelayDynamic>("IW2_DelayDynamic")
        .Field("rb", &IW2_DelayDynamic::rb)
        .Field("delayCall", &IW2_DelayDynamic::delayCall)
        .Method("SwitchBodyType", &IW2_DelayDynamic::SwitchBodyType);
    // With canUsePhysic set to true in data, the velocity is not held at all. StartUsePhysics only
    // raises that flag, and nothing in the component lowers it again.
    Register<IdleRigidbody>("IdleRigidbody")
        .Field("canUsePhysic", &IdleRigidbody::canUsePhysic)
        .Field("rb", &IdleRigidbody::rb)
        .Method("StartUsePhysics", &IdleRigidbody::StartUsePhysics);
    // Registered by name alone: it offers data no field to set and events no method to call.
    Register<NormalAfterDraw>("NormalAfterDraw");
    // LetCall is exposed as well, so another component's event can run this list without waiting
    // for the line.
    Register<IW4_CallAfterDraw>("IW4_CallAfterDraw")
        .Field("CallAfter", &IW4_CallAfterDraw::CallAfter)
        .Method("LetCall", &IW4_CallAfterDraw::LetCall);
    Register<IW4_CallOnCollision>("IW4_CallOnCollision")
        .Field("CallAfterCollision", &IW4_CallOnCollision::CallAfterCollision);
    Register<IW5_CallOnEnable>("IW5_CallOnEnable").Field("callOn", &IW5_CallOnEnable::callOn);
    Register<Fan85Fix>("Fan85Fix")
        .Field("fanFx", &Fan85Fix::fanFx)
        .Method("StartFanFx", &Fan85Fix::StartFanFx);
    Register<ObjForce>("ObjForce")
        .Field("forceX", &ObjForce::forceX)
        .Field("forceY", &ObjForce::forceY)
        .Field("forced", &ObjForce::forced)
        .Field("startFromTrigger", &ObjForce::startFromTrigger)
        .Field("rb", &ObjForce::rb)
        .Field("myCol", &ObjForce::myCol)
        .Method("ForceObj", &ObjForce::ForceObj);
    RegisterImpulseBody<IW4_ObjForce2>("IW4_ObjForce2");
    RegisterImpulseBody<IW4_ForceExtend>("IW4_ForceExtend");
    Register<SpringForce>("SpringForce").Field("forcedDir", &SpringForce::forcedDir);
}
