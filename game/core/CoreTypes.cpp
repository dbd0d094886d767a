// Registration of the gameplay-core components: the fields level designers set and the methods the
// level screen's buttons and the ad results call. Fields the components fill in themselves at run
// time (the camera, the found "Hint" object, the effect instances) are not data.
#include "game/core/CoreTypes.h"

#include "game/core/DangerObject.h"
#include "game/core/IW2_DangerTrigger.h"
#include "game/core/IW_GameHint.h"
#include "game/core/IW_GameManager.h"
#include "game/core/IW_GameUIControl.h"
#include "game/core/Line.h"
#include "game/core/LinesDrawer.h"
#include "game/core/PeaceRangeNew.h"
#include "game/core/TimeProtectControl.h"
#include "game/core/TriggerWithDangerObj.h"
#include "game/core/TriggerWithLineDrawn.h"
#include "game/core/UITest.h"
#include "platform/engine/Reflection.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "sdk/ads/BaseShowRewardedController.h"

// Each entry pairs a quoted name with a pointer to a member. The compiler checks the pointer but
// not the text, so a mistyped name still builds, and renaming a C++ member leaves its registered
// name as it was. Unusual spellings such as "OnRewardCLosedUIGameSkip" are therefore part of what
// data refers to.
void RegisterCoreTypes() {
    using engine::Register;
    // "linePointsMinDistance" here and "pointsMinDistance" on Line are separate fields; this
    // registration does not tie their values together.
    Register<LinesDrawer>("LinesDrawer")
        .Field("lineTemplate", &LinesDrawer::lineTemplate)
        .Field("cantDrawOverLayer", &LinesDrawer::cantDrawOverLayer)
        .Field("lineColor", &LinesDrawer::lineColor)
        .Field("linePointsMinDistance", &LinesDrawer::linePointsMinDistance)
        .Field("lineWidth", &LinesDrawer::lineWidth);
    Register<Line>("Line")
        .Field("lineRenderer", &Line::lineRenderer)
        .Field("edgeCollider", &Line::edgeCollider)
        .Field("rigidBody", &Line::rigidBody)
        .Field("pointsMinDistance", &Line::pointsMinDistance)
        .Field("cantDraw", &Line::cantDraw)
        .Field("lineFalse", &Line::lineFalse);
    // A bare registration like this one exposes the type by name, with no fields for data to set
    // and no methods to call.
    Register<UITest>("UITest");
    Register<IW_GameManager>("IW_GameManager");
    // These methods can be reached by name as well as from C++: DangerContact::LoseLevel calls
    // UIGameOver directly, so a change to that method has to suit both routes. The two hint reward
    // handlers differ only by the final 2 in their names, so a binding must pick the exact one.
    Register<IW_GameUIControl>("IW_GameUIControl")
        .Field("LevelData", &IW_GameUIControl::LevelData)
        .Field("_levelTxt", &IW_GameUIControl::_levelTxt)
        .Field("winfx", &IW_GameUIControl::winfx)
        .Field("hintRemainTxt", &IW_GameUIControl::hintRemainTxt)
        .Field("hintRewardedController", &IW_GameUIControl::hintRewardedController)
        .Field("adsLamp", &IW_GameUIControl::adsLamp)
        .Method("UIGameWin", &IW_GameUIControl::UIGameWin)
        .Method("UIGameOver", &IW_GameUIControl::UIGameOver)
        .Method("UIGameHint", &IW_GameUIControl::UIGameHint)
        .Method("UIGameSetting", &IW_GameUIControl::UIGameSetting)
        .Method("UIGameSkip", &IW_GameUIControl::UIGameSkip)
        .Method("UpdateMyHint", &IW_GameUIControl::UpdateMyHint)
        .Method("OnRewardClosedUIGameHint", &IW_GameUIControl::OnRewardClosedUIGameHint)
        .Method("OnRewardClosedUIGameHint2", &IW_GameUIControl::OnRewardClosedUIGameHint2)
        .Method("OnRewardCLosedUIGameSkip", &IW_GameUIControl::OnRewardCLosedUIGameSkip)
        .Method("ShowFail", &IW_GameUIControl::ShowFail)
        .Method("Show", &IW_GameUIControl::Show);
    // StartCountdown is registered so that the countdown can be started by name, not just from
    // C++.
    Register<TimeProtectControl>("TimeProtectControl")
        .Field("txt", &TimeProtectControl::txt)
        .Method("StartCountdown", &TimeProtectControl::StartCountdown);
    Register<IW_GameHint>("IW_GameHint").Field("lineHint", &IW_GameHint::lineHint);
    // An empty marker still needs its entry: it carries no data, but its presence on an object is
    // what makes a collision deadly.
    Register<DangerObject>("DangerObject");
    Register<TriggerWithDangerObj>("TriggerWithDangerObj");
    // `canCol` is the one setting offered among the contact components registered here; the others
    // take none.
    Register<TriggerWithLineDrawn>("TriggerWithLineDrawn").Field("canCol", &TriggerWithLineDrawn::canCol);
    Register<IW2_DangerTrigger>("IW2_DangerTrigger");
    Register<PeaceRangeNew>("PeaceRangeNew");
}
