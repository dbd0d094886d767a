// Registration of the shell components: their data fields and the methods buttons and editor
// events call. The advertising types must be registered first (the rewarded placement's base).
#include "game/shell/ShellTypes.h"

#include "game/shell/AudioManage.h"
#include "game/shell/BannerSlotLayout.h"
#include "game/shell/IW5_ButtonSoundOnly.h"
#include "game/shell/IW5_MainMenu.h"
#include "game/shell/IW_GameButton.h"
#include "game/shell/IW_Loading.h"
#include "game/shell/IW_PanelScaleFx.h"
#include "game/shell/IW_StartLoad.h"
#include "game/shell/IW_UIVisual.h"
#include "game/shell/ShareToast.h"
#include "game/shell/SwapSetting.h"
#include "game/shell/GoogleMobileAdsDemoScript.h"
#include "game/shell/HandTutorial.h"
#include "game/shell/IW_FreeMess.h"
#include "game/shell/IW_SceneLoader.h"
#include "game/shell/PersistentSceneObject.h"
#include "game/shell/ShowAoaController.h"
#include "game/shell/ShowHideBannerController.h"
#include "game/shell/ShowInterstitialController.h"
#include "game/shell/ShowMrecController.h"
#include "game/shell/ShowRewardedController.h"
#include "game/shell/UIManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Reflection.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "sdk/ads/AdsTypes.h"
#include "sdk/ads/BaseShowAoaController.h"
#include "sdk/ads/BaseShowHideBannerController.h"
#include "sdk/ads/BaseShowHideMrecController.h"
#include "sdk/ads/BaseShowInterstitialController.h"
#include "sdk/ads/BaseShowRewardedController.h"
#include "sdk/services/InAppReviewController.h"
#include "sdk/services/ServicesTypes.h"

// Each Register call opens a chain in which Field and Method pair a string with a member pointer.
// Data matches the string while the compiler checks the pointer, so renaming a C++ member alone
// leaves scenes working, but changing a string cuts off all data that uses it.
void RegisterShellTypes() {
    using engine::Register;
    // The two calls that pull in the sdk types stay ahead of everything below: the placements near
    // the end name advertising classes as their bases, and a menu field refers to a services
    // class.
    RegisterAdsTypes();
    // The menu's rate button names the review controller.
    RegisterServicesTypes();
    // TurnBGMusic takes a bool, as its callers in the ad placements show, while ReSetSound is
    // called with nothing, so Method has to accept both shapes. C++ callers go through
    // AudioManage::Instance and do not depend on these names; only data does.
    Register<AudioManage>("AudioManage")
        .Field("source", &AudioManage::source)
        .Field("bgSource", &AudioManage::bgSource)
        .Field("winSound", &AudioManage::winSound)
        .Field("loseSound", &AudioManage::loseSound)
        .Field("clickButtonSound", &AudioManage::clickButtonSound)
        .Field("bombSound", &AudioManage::bombSound)
        .Field("daibacSound", &AudioManage::daibacSound)
        .Field("stickmanDie", &AudioManage::stickmanDie)
        .Method("PlayBackgroundSound", &AudioManage::PlayBackgroundSound)
        .Method("StopBackgroundSound", &AudioManage::StopBackgroundSound)
        .Method("TurnBGMusic", &AudioManage::TurnBGMusic)
        .Method("ReSetSound", &AudioManage::ReSetSound)
        .Method("PlayerClickSound", &AudioManage::PlayerClickSound)
        .Method("PlayerWinSound", &AudioManage::PlayerWinSound)
        .Method("PlayerLoseSound", &AudioManage::PlayerLoseSound);
    // Methods only: a scene can place this component and aim events at it, but has no field of it
    // to fill in.
    Register<IW_SceneLoader>("IW_SceneLoader")
        .Method("ReplayLevel", &IW_SceneLoader::ReplayLevel)
        .Method("SkipLevelTest", &IW_SceneLoader::SkipLevelTest)
        .Method("BackLevelTest", &IW_SceneLoader::BackLevelTest);
    // The reverse case, a field without methods: data can set debugConsole, but no event can call
    // into the component by name.
    Register<PersistentSceneObject>("PersistentSceneObject")
        .Field("debugConsole", &PersistentSceneObject::debugConsole);
    // HideHand is the one entry point open to events; the three fields are settings that a scene
    // supplies.
    Register<HandTutorial>("HandTutorial")
        .Field("point", &HandTutorial::point)
        .Field("timeMove", &HandTutorial::timeMove)
        .Field("visual", &HandTutorial::visual)
        .Method("HideHand", &HandTutorial::HideHand);
    // Inside UIManager the name Canvas is the field, a reference to an engine::Canvas, so this
    // member pointer picks the field and not the type. ShowHome checks each reference by itself:
    // with Canvas left unset in data, the UiHome panel is still activated. Instance is not listed
    // because Awake fills it in.
    Register<UIManager>("UIManager")
        .Field("UiHome", &UIManager::UiHome)
        .Field("Canvas", &UIManager::Canvas)
        .Method("ShowHome", &UIManager::ShowHome);
    // The largest set of names, and each string has to be used in data letter for letter, such as
    // txtTilteFreeMess. Capitals count too: OnRewardCLosedUIGameSkip is written with a capital L,
    // its neighbour OnRewardClosedUIGameHint2 with a small one. A new panel or button needs its
    // own Field line here before a scene can fill it.
    Register<IW_FreeMess>("IW_FreeMess")
        .Field("panelGameOver", &IW_FreeMess::panelGameOver)
        .Field("btRetry", &IW_FreeMess::btRetry)
        .Field("panelGameWin", &IW_FreeMess::panelGameWin)
        .Field("btNext", &IW_FreeMess::btNext)
        .Field("panelRate", &IW_FreeMess::panelRate)
        .Field("btLater", &IW_FreeMess::btLater)
        .Field("btRate", &IW_FreeMess::btRate)
        .Field("xRate", &IW_FreeMess::xRate)
        .Field("panelGameSetting", &IW_FreeMess::panelGameSetting)
        .Field("xSetting", &IW_FreeMess::xSetting)
        .Field("btPolicy", &IW_FreeMess::btPolicy)
        .Field("panelGameFreeMess", &IW_FreeMess::panelGameFreeMess)
        .Field("xFreeMess", &IW_FreeMess::xFreeMess)
        .Field("okFreeMess", &IW_FreeMess::okFreeMess)
        .Field("txtTilteFreeMess", &IW_FreeMess::txtTilteFreeMess)
        .Field("txtGuideFreeMess", &IW_FreeMess::txtGuideFreeMess)
        .Field("okGuideFreeMess", &IW_FreeMess::okGuideFreeMess)
        .Field("panelAds", &IW_FreeMess::panelAds)
        .Field("panelPrivacy", &IW_FreeMess::panelPrivacy)
        .Field("panelNoInternet", &IW_FreeMess::panelNoInternet)
        .Field("skipRewardedController", &IW_FreeMess::skipRewardedController)
        .Field("showInterstitialController", &IW_FreeMess::showInterstitialController)
        .Method("GotoGameWin", &IW_FreeMess::GotoGameWin)
        .Method("GotoGameOver", &IW_FreeMess::GotoGameOver)
        .Method("GameOver", &IW_FreeMess::GameOver)
        .Method("GotoRate", &IW_FreeMess::GotoRate)
        .Method("GotoSettings", &IW_FreeMess::GotoSettings)
        .Method("GotoFreeMess", &IW_FreeMess::GotoFreeMess)
        .Method("SetButtonGuideFreeMess", &IW_FreeMess::SetButtonGuideFreeMess)
        .Method("SkipFunc", &IW_FreeMess::SkipFunc)
        .Method("NextFunc", &IW_FreeMess::NextFunc)
        .Method("RetryFunc", &IW_FreeMess::RetryFunc)
        .Method("LaterFunc", &IW_FreeMess::LaterFunc)
        .Method("RateFunc", &IW_FreeMess::RateFunc)
        .Method("CloseSettingFunc", &IW_FreeMess::CloseSettingFunc)
        .Method("CloseFreeMessFunc", &IW_FreeMess::CloseFreeMessFunc)
        .Method("OpenBrevikLink", &IW_FreeMess::OpenBrevikLink)
        .Method("OnRewardCLosedUIGameSkip", &IW_FreeMess::OnRewardCLosedUIGameSkip)
        .Method("OnRewardClosedUIGameHint2", &IW_FreeMess::OnRewardClosedUIGameHint2)
        .Method("ShowFail", &IW_FreeMess::ShowFail)
        .Method("Show", &IW_FreeMess::Show)
        .Method("ConstantlyCheckInternet", &IW_FreeMess::ConstantlyCheckInternet);
    using namespace NimbrelFoundation::Ads::Impl;
    // The five placements add no field or method here; Base links each one to its sdk class, so
    // anything data can set on them has to come from that class's registration. The using
    // directive above is what allows the base names to be written without their namespace.
    Register<ShowRewardedController>("ShowRewardedController").Base<BaseShowRewardedController>();
    Register<ShowInterstitialController>("ShowInterstitialController").Base<BaseShowInterstitialController>();
    Register<ShowAoaController>("ShowAoaController").Base<BaseShowAoaController>();
    Register<ShowHideBannerController>("ShowHideBannerController").Base<BaseShowHideBannerController>();
    Register<ShowMrecController>("ShowMrecController").Base<BaseShowHideMrecController>();
    // A bare name is still a needed registration: it lets data refer to the component although
    // there is nothing on it to set or call.
    Register<IW_StartLoad>("IW_StartLoad");
    // OnShowAppOpenFinished and ShowAOA are listed so that events set up in data can reach them by
    // name, next to the fields the scene fills in.
    Register<IW_Loading>("IW_Loading")
        .Field("loadingBar", &IW_Loading::loadingBar)
        .Field("pen", &IW_Loading::pen)
        .Field("penTarget", &IW_Loading::penTarget)
        .Field("timeLoading", &IW_Loading::timeLoading)
        .Field("timeVisualize", &IW_Loading::timeVisualize)
        .Field("uiVisualize", &IW_Loading::uiVisualize)
        .Field("showAoaController", &IW_Loading::showAoaController)
        .Field("CanvasMainHome", &IW_Loading::CanvasMainHome)
        .Field("nameTarget", &IW_Loading::nameTarget)
        .Method("OnShowAppOpenFinished", &IW_Loading::OnShowAppOpenFinished)
        .Method("ShowAOA", &IW_Loading::ShowAOA);
    // The inappReviewController field is the reason for the services registration at the top. The
    // four Open methods are the names a menu button's event can use.
    Register<IW5_MainMenu>("IW5_MainMenu")
        .Field("hintCount", &IW5_MainMenu::hintCount)
        .Field("inappReviewController", &IW5_MainMenu::inappReviewController)
        .Method("OpenPlay", &IW5_MainMenu::OpenPlay)
        .Method("OpenSettings", &IW5_MainMenu::OpenSettings)
        .Method("OpenShare", &IW5_MainMenu::OpenShare)
        .Method("OpenRate", &IW5_MainMenu::OpenRate);
    // SetSfx, SetVibrate and SetMusic take no argument because each reads the stored value and
    // flips it, so a button event has nothing to pass. SwapImg changes only a picture and stores
    // no setting. Data can preset isOne to choose its starting point: from false, the first call
    // shows isSet and leaves isOne true. ShowState is private and stays unlisted.
    Register<SwapSetting>("SwapSetting")
        .Field("isSet", &SwapSetting::isSet)
        .Field("notSet", &SwapSetting::notSet)
        .Field("sfxBt", &SwapSetting::sfxBt)
        .Field("vibBt", &SwapSetting::vibBt)
        .Field("musicBt", &SwapSetting::musicBt)
        .Field("isOne", &SwapSetting::isOne)
        .Method("SetSfx", &SwapSetting::SetSfx)
        .Method("SetVibrate", &SwapSetting::SetVibrate)
        .Method("SetMusic", &SwapSetting::SetMusic)
        .Method("SwapImg", &SwapSetting::SwapImg);
    Register<IW_GameButton>("IW_GameButton");
    Register<IW5_ButtonSoundOnly>("IW5_ButtonSoundOnly");
    // The timeVisualize string also appears under IW_Loading. Names belong to the type they are
    // registered on, so the two values are set separately.
    Register<IW_PanelScaleFx>("IW_PanelScaleFx")
        .Field("visualElements", &IW_PanelScaleFx::visualElements)
        .Field("timeVisualize", &IW_PanelScaleFx::timeVisualize);
    // Field hands the chain back, which is why one or more calls can follow Register on a single
    // line, as here and for ShareToast.
    Register<IW_UIVisual>("IW_UIVisual").Field("buttonElements", &IW_UIVisual::buttonElements);
    Register<ShareToast>("ShareToast").Field("panel", &ShareToast::panel).Field("label", &ShareToast::label);
    Register<BannerSlotLayout>("BannerSlotLayout")
        .Field("mrec", &BannerSlotLayout::mrec)
        .Field("top", &BannerSlotLayout::top)
        .Field("margin", &BannerSlotLayout::margin);
    // Both strings repeat names used by IW_Loading but bind to this class's own members, so a
    // scene holding both components has to fill them in on each.
    Register<GoogleMobileAdsDemoScript>("GoogleMobileAdsDemoScript")
        .Field("showAoaController", &GoogleMobileAdsDemoScript::showAoaController)
        .Field("nameTarget", &GoogleMobileAdsDemoScript::nameTarget);
}
