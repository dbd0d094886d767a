// Registration of the advertising components: their data fields and the methods editor events call.
#include "sdk/ads/AdsTypes.h"

#include "platform/engine/Reflection.h"
#include "sdk/ads/AdsMediationController.h"
#include "sdk/ads/BaseShowRewardedController.h"

void RegisterAdsTypes() {
    using engine::Register;
    using NimbrelFoundation::Ads::AdsMediationController;
    using NimbrelFoundation::Ads::Impl::BaseShowRewardedController;
    Register<BaseShowRewardedController>("BaseShowRewardedController")
        .Field("_placement", &BaseShowRewardedController::_placement)
        .Field("_onRewardedAdsNotAvailable", &BaseShowRewardedController::_onRewardedAdsNotAvailable)
        .Field("_onRewardedAdsStart", &BaseShowRewardedController::_onRewardedAdsStart)
        .Field("_onRewardedAdsFailedToShow", &BaseShowRewardedController::_onRewardedAdsFailedToShow)
        .Field("_onRewardedAdsClosed", &BaseShowRewardedController::_onRewardedAdsClosed)
        .Method("Show", &BaseShowRewardedController::Show);
    Register<AdsMediationController>("AdsMediationController");
}
