// Registration of the advertising components: their data fields and the methods editor events call.
#include "sdk/ads/AdsTypes.h"

#include "platform/engine/Reflection.h"
#include "platform/services/VideoPlayer.h"
#include "sdk/ads/AdsMediationController.h"
#include "sdk/ads/BannerPosition.h"
#include "sdk/ads/BaseShowAoaController.h"
#include "sdk/ads/BaseShowHideBannerController.h"
#include "sdk/ads/BaseShowHideMrecController.h"
#include "sdk/ads/BaseShowInterstitialController.h"
#include "sdk/ads/BaseShowRewardedController.h"
#include "sdk/ads/NBLAdBreakPanel.h"
#include "sdk/ads/NBLVideoAdController.h"

// Describes the advertising components to the engine's reflection, so that data and editor events
// can reach them by name. It registers the BannerPosition enum first, then the components that
// show and hide ads, the video player with the video ad controller, and last the mediation
// controller. Field and method names are plain strings beside member pointers: the compiler checks
// the pointer but not the text. Renaming a C++ member therefore leaves its string unchanged, and
// changing the string cuts off data that uses the old one. The members named here must be
// accessible to this free function.
void RegisterAdsTypes() {
    using engine::Register;
    using namespace NimbrelFoundation::Ads;
    using namespace NimbrelFoundation::Ads::Impl;
    // The pairs are written by hand, so a position added to BannerPosition needs a pair here too;
    // the compiler does not report a missing one.
    engine::RegisterEnum<BannerPosition>({{"Top", BannerPosition::Top},
                                          {"Bottom", BannerPosition::Bottom},
                                          {"Center", BannerPosition::Center},
                                          {"TopLeft", BannerPosition::TopLeft},
                                          {"TopRight", BannerPosition::TopRight},
                                          {"BottomLeft", BannerPosition::BottomLeft},
                                          {"BottomRight", BannerPosition::BottomRight},
                                          {"CenterLeft", BannerPosition::CenterLeft},
                                          {"CenterRight", BannerPosition::CenterRight}});
    // A method has to be listed with Method before an editor event can call it; for this component
    // that is Show alone.
    Register<BaseShowRewardedController>("BaseShowRewardedController")
        .Field("_placement", &BaseShowRewardedController::_placement)
        .Field("_onRewardedAdsNotAvailable", &BaseShowRewardedController::_onRewardedAdsNotAvailable)
        .Field("_onRewardedAdsStart", &BaseShowRewardedController::_onRewardedAdsStart)
        .Field("_onRewardedAdsFailedToShow", &BaseShowRewardedController::_onRewardedAdsFailedToShow)
        .Field("_onRewardedAdsClosed", &BaseShowRewardedController::_onRewardedAdsClosed)
        .Method("Show", &BaseShowRewardedController::Show);
    Register<BaseShowInterstitialController>("BaseShowInterstitialController")
        .Field("_onFinished", &BaseShowInterstitialController::_onFinished)
        .Field("_placement", &BaseShowInterstitialController::_placement)
        .Field("_showAdBreakPanel", &BaseShowInterstitialController::_showAdBreakPanel)
        .Method("Show", &BaseShowInterstitialController::Show);
    Register<BaseShowAoaController>("BaseShowAoaController")
        .Field("_placement", &BaseShowAoaController::_placement)
        .Field("_onAdClosed", &BaseShowAoaController::_onAdClosed)
        .Method("ShowIfAvailable", &BaseShowAoaController::ShowIfAvailable);
    // ForceHideBanner is the one method listed, so through this entry an editor event can hide the
    // banner but not show it.
    Register<BaseShowHideBannerController>("BaseShowHideBannerController")
        .Field("_showOnEnabled", &BaseShowHideBannerController::_showOnEnabled)
        .Field("_position", &BaseShowHideBannerController::_position)
        .Field("_showCollapsible", &BaseShowHideBannerController::_showCollapsible)
        .Method("ForceHideBanner", &BaseShowHideBannerController::ForceHideBanner);
    // There is no collapsible field as there is for the banner; PushMrecAppearance in the
    // controller takes no such argument either.
    Register<BaseShowHideMrecController>("BaseShowHideMrecController")
        .Field("_showOnEnabled", &BaseShowHideMrecController::_showOnEnabled)
        .Field("_position", &BaseShowHideMrecController::_position)
        .Method("ForceHideMrec", &BaseShowHideMrecController::ForceHideMrec);
    // Names its base instead of repeating the fields, so a field added to the base entry above
    // needs no second line here.
    Register<InternalHideMrecController>("InternalHideMrecController").Base<BaseShowHideMrecController>();
    Register<NBLAdBreakPanel>("NBLAdBreakPanel");
    Register<engine::VideoPlayer>("VideoPlayer")
        .Field("url", &engine::VideoPlayer::url)
        .Field("isLooping", &engine::VideoPlayer::isLooping);
    using NimbrelFoundation::CrossPromotion::NBLVideoAdController;
    Register<NBLVideoAdController>("NBLVideoAdController")
        .Field("_videoPlayer", &NBLVideoAdController::_videoPlayer)
        .Field("_txtTitle", &NBLVideoAdController::_txtTitle)
        .Field("_txtCta", &NBLVideoAdController::_txtCta)
        .Field("_placement", &NBLVideoAdController::_placement)
        .Method("OnCtaClick", &NBLVideoAdController::OnCtaClick);
    // No fields are listed: the controller's waits and limits are compile-time constants, and its
    // adapters come from the adapter factory, not from data.
    Register<AdsMediationController>("AdsMediationController");
}
