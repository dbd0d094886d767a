// Every mover with its data fields and the handlers editor events may call. Shared bases are not
// data types of their own; their fields are registered on each concrete class.
#include "game/levelobjects/movers/MoversTypes.h"

#include "game/levelobjects/movers/BladeSaw95.h"
#include "game/levelobjects/movers/IW2_MoveDeltaTime.h"
#include "game/levelobjects/movers/IW2_MoveLoop.h"
#include "game/levelobjects/movers/IW2_NamLun117.h"
#include "game/levelobjects/movers/IW2_Saw.h"
#include "game/levelobjects/movers/IW2_ScalingMove.h"
#include "game/levelobjects/movers/IW2_Teleport.h"
#include "game/levelobjects/movers/ObjCanRotate.h"
#include "game/levelobjects/movers/ObjectCanMoving.h"
#include "game/levelobjects/movers/ObjectCanScale.h"
#include "game/levelobjects/movers/Player85Fix.h"
#include "game/levelobjects/movers/Saw52.h"
#include "game/levelobjects/movers/Saw52Fix.h"
#include "game/levelobjects/movers/SawVisual.h"
#include "game/levelobjects/movers/WallFix5.h"
#include "game/levelobjects/movers/sun36.h"
#include "platform/engine/Reflection.h"

// Each chain pairs a string with a member pointer, so renaming a member in C++ leaves its
// registered name as it was. Private state such as _stopped is not registered and starts from its
// in-class initialiser.
void RegisterMoversTypes() {
    using engine::Register;
    // Of _direction only x is read: 250 with a fixed step of 0.02 s gives 5 units per second.
    // Awake assigns rb itself.
    Register<ObjectCanMoving>("ObjectCanMoving")
        .Field("_direction", &ObjectCanMoving::_direction)
        .Field("useGravity", &ObjectCanMoving::useGravity)
        .Field("enableMove", &ObjectCanMoving::enableMove)
        .Field("rb", &ObjectCanMoving::rb)
        .Method("SwitchToMove", &ObjectCanMoving::SwitchToMove);
    Register<IW2_Saw>("IW2_Saw")
        .Field("_speed", &IW2_Saw::_speed)
        .Field("canMove", &IW2_Saw::canMove)
        .Field("rb", &IW2_Saw::rb)
        .Method("StartMove", &IW2_Saw::StartMove);
    // The sign of the inherited _speed sets just the first direction, since each contact with the
    // line flips it.
    Register<IW2_NamLun117>("IW2_NamLun117").Base<IW2_Saw>();
    Register<IW2_MoveDeltaTime>("IW2_MoveDeltaTime")
        .Field("_normalSpeed", &IW2_MoveDeltaTime::_normalSpeed)
        .Field("isMoveX", &IW2_MoveDeltaTime::isMoveX)
        .Field("canMoving", &IW2_MoveDeltaTime::canMoving)
        .Field("rb", &IW2_MoveDeltaTime::rb)
        .Method("SwitchSpeed", &IW2_MoveDeltaTime::SwitchSpeed);
    // There is no axis field as in IW2_MoveDeltaTime because Update always drives x. SwitchSpeed
    // called after the stop area still releases the body, but canMoving stays false.
    Register<Player85Fix>("Player85Fix")
        .Field("_normalSpeed", &Player85Fix::_normalSpeed)
        .Field("canMoving", &Player85Fix::canMoving)
        .Field("rb", &Player85Fix::rb)
        .Method("SwitchSpeed", &Player85Fix::SwitchSpeed);
    Register<BladeSaw95>("BladeSaw95")
        .Field("speed", &BladeSaw95::speed)
        .Field("canMoving", &BladeSaw95::canMoving)
        .Method("StartMoving", &BladeSaw95::StartMoving);
    // OnStart overwrites isLeft with speedX > 0, and Awake overwrites lineDrawn. A true isLeft
    // means travel toward +x: speedX 2 with limitPos 5 moves the wall while x is below 5, whereas
    // speedX -2 starting at x = 3 never moves it.
    Register<WallFix5>("WallFix5")
        .Field("speedX", &WallFix5::speedX)
        .Field("limitPos", &WallFix5::limitPos)
        .Field("isLeft", &WallFix5::isLeft)
        .Field("canMoving", &WallFix5::canMoving)
        .Field("lineDrawn", &WallFix5::lineDrawn)
        .Method("StartMoving", &WallFix5::StartMoving);
    // After a line contact SwitchRotate still releases the body and clears its gravity, but
    // canRotate stays false.
    Register<ObjCanRotate>("ObjCanRotate")
        .Field("torqueForce", &ObjCanRotate::torqueForce)
        .Field("canRotate", &ObjCanRotate::canRotate)
        .Field("layerLineDrawn", &ObjCanRotate::layerLineDrawn)
        .Field("rb", &ObjCanRotate::rb)
        .Method("SwitchRotate", &ObjCanRotate::SwitchRotate);
    Register<sun36>("sun36")
        .Field("target", &sun36::target)
        .Field("angleSpeed", &sun36::angleSpeed)
        .Field("canRotate", &sun36::canRotate)
        .Method("StartMoving", &sun36::StartMoving);
    Register<Saw52>("Saw52");
    Register<SawVisual>("SawVisual").Field("_sawVisual", &SawVisual::_sawVisual);
    Register<Saw52Fix>("Saw52Fix").Field("velocityForce", &Saw52Fix::velocityForce);
    // targetPos is a transform whose position is read once, in Start, so moving it later does not
    // shift the swing. A timeMove of 2 makes a round trip of 4 seconds.
    Register<IW2_MoveLoop>("IW2_MoveLoop")
        .Field("targetPos", &IW2_MoveLoop::targetPos)
        .Field("timeMove", &IW2_MoveLoop::timeMove);
    Register<ObjectCanScale>("ObjectCanScale")
        .Field("targetPos", &ObjectCanScale::targetPos)
        .Field("targetScale", &ObjectCanScale::targetScale)
        .Field("timeToScale", &ObjectCanScale::timeToScale)
        .Field("originPos", &ObjectCanScale::originPos)
        .Field("originScale", &ObjectCanScale::originScale)
        .Method("StartScale", &ObjectCanScale::StartScale);
    // forceSpeed counts only with canForce set and is an impulse along x, so 6 changes the
    // velocity of a body of mass 2 by 3 units per second.
    Register<IW2_ScalingMove>("IW2_ScalingMove")
        .Base<ObjectCanScale>()
        .Field("canForce", &IW2_ScalingMove::canForce)
        .Field("forceSpeed", &IW2_ScalingMove::forceSpeed);
    Register<IW2_Teleport>("IW2_Teleport").Field("targetToTele", &IW2_Teleport::targetToTele);
}
