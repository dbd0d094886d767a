/*
 * Implements the shared state of the ad adapters: guarded texts, the parameters of the
 * show-success reports and the hand-over of work to the main thread. The placement and
 * network-name accessors go through Read and Write, which take one lock per call. A report reads
 * the current placement of its format, adds the adapter's platform and passes both to
 * BuiltinAnalytics, so an adapter must set the placement before it logs. Work for the main thread
 * goes to the poster if one is set, else to the dispatcher.
 */
#include "sdk/ads/BaseAdsMediation.h"

#include <utility>

#include "sdk/services/BuiltinAnalytics.h"
#include "sdk/services/NBLMainThreadDispatcher.h"
#include "sdk/services/NimbrelConstants.h"
#include "sdk/services/PlatformUtil.h"

namespace NimbrelFoundation::Ads {

using Analytics::BuiltinAnalytics;

// The MREC height starts as 250 density-independent pixels turned into screen pixels, with 160 dpi
// as the base density: at 320 dpi it is 320 * 250 / 160 = 500. An adapter can replace it later
// through SetMrecHeightInPixels.
BaseAdsMediation::BaseAdsMediation()
    : _mrecHeightInPixels(static_cast<float>(Util::PlatformUtil::getDpi() * 250 / 160)),
      _loadedInterstitialNetworkName(NimbrelConstants::AD_NETWORK_NAME_NONE),
      _loadedRewardedNetworkName(NimbrelConstants::AD_NETWORK_NAME_NONE) {}

// The field comes in by reference, so it is copied after the lock is taken; passing it by value
// would copy it unguarded. The result is a copy that stays valid when another thread writes the
// field. The mutex is not recursive, so callers must not hold _textLock already.
std::string BaseAdsMediation::Read(const std::string& field) const {
    std::lock_guard lock(_textLock);
    return field;
}

void BaseAdsMediation::Write(std::string& field, const std::string& value) {
    std::lock_guard lock(_textLock);
    field = value;
}

std::string BaseAdsMediation::LoadedInterstitialNetworkName() const {
    return Read(_loadedInterstitialNetworkName);
}
std::string BaseAdsMediation::LoadedRewardedNetworkName() const {
    return Read(_loadedRewardedNetworkName);
}
std::string BaseAdsMediation::CurrentAoaPlacement() const {
    return Read(_currentAoaPlacement);
}
std::string BaseAdsMediation::CurrentBannerPlacement() const {
    return Read(_currentBannerPlacement);
}
std::string BaseAdsMediation::CurrentMrecPlacement() const {
    return Read(_currentMrecPlacement);
}
std::string BaseAdsMediation::CurrentInterPlacement() const {
    return Read(_currentInterPlacement);
}
std::string BaseAdsMediation::CurrentRewardedPlacement() const {
    return Read(_currentRewardedPlacement);
}
std::string BaseAdsMediation::CurrentRewardedInterPlacement() const {
    return Read(_currentRewardedInterPlacement);
}

void BaseAdsMediation::SetCurrentAoaPlacement(const std::string& placement) {
    Write(_currentAoaPlacement, placement);
}
void BaseAdsMediation::SetCurrentBannerPlacement(const std::string& placement) {
    Write(_currentBannerPlacement, placement);
}
void BaseAdsMediation::SetCurrentMrecPlacement(const std::string& placement) {
    Write(_currentMrecPlacement, placement);
}
void BaseAdsMediation::SetCurrentInterPlacement(const std::string& placement) {
    Write(_currentInterPlacement, placement);
}
void BaseAdsMediation::SetCurrentRewardedPlacement(const std::string& placement) {
    Write(_currentRewardedPlacement, placement);
}
void BaseAdsMediation::SetCurrentRewardedInterPlacement(const std::string& placement) {
    Write(_currentRewardedInterPlacement, placement);
}
void BaseAdsMediation::SetLoadedInterstitialNetworkName(const std::string& name) {
    Write(_loadedInterstitialNetworkName, name);
}
void BaseAdsMediation::SetLoadedRewardedNetworkName(const std::string& name) {
    Write(_loadedRewardedNetworkName, name);
}

// AdPlatform is virtual and runs in the concrete adapter. No lock is held here, so an override may
// use the text getters.
std::vector<BaseAdsMediation::Parameter> BaseAdsMediation::GatherAdShowParameters(
    const std::string& placement) const {
    std::vector<Parameter> parameters;
    parameters.reserve(2);
    parameters.emplace_back("ad_platform", AdPlatform());
    parameters.emplace_back("placement", placement);
    return parameters;
}

void BaseAdsMediation::LogBannerShowSuccessEvent() {
    BuiltinAnalytics::LogBannerShowSuccess(GatherAdShowParameters(CurrentBannerPlacement()));
}

// Uses the same placement as the plain banner; the analytics call alone tells the two reports
// apart.
void BaseAdsMediation::LogCollapsibleBannerShowSuccessEvent() {
    BuiltinAnalytics::LogCollapsibleBannerShowSuccess(GatherAdShowParameters(CurrentBannerPlacement()));
}

void BaseAdsMediation::LogMrecShowSuccessEvent() {
    BuiltinAnalytics::LogMrecShowSuccess(GatherAdShowParameters(CurrentMrecPlacement()));
}

void BaseAdsMediation::LogInterShowSuccessEvent() {
    BuiltinAnalytics::LogInterShowSuccess(GatherAdShowParameters(CurrentInterPlacement()));
}

void BaseAdsMediation::LogRewardedShowSuccessEvent() {
    BuiltinAnalytics::LogRewardedShowSuccess(GatherAdShowParameters(CurrentRewardedPlacement()));
}

void BaseAdsMediation::LogRewardedInterShowSuccessEvent() {
    BuiltinAnalytics::LogRewardedInterShowSuccess(GatherAdShowParameters(CurrentRewardedInterPlacement()));
}

void BaseAdsMediation::LogAoaShowSuccessEvent() {
    BuiltinAnalytics::LogAOAShowSuccess(GatherAdShowParameters(CurrentAoaPlacement()));
}

void BaseAdsMediation::SetMainThreadPoster(MainThreadPoster poster) {
    // An empty function becomes a null pointer, which brings back the dispatcher path in
    // PostToMainThread. The allocation is done before the lock is taken, to keep the locked part
    // short.
    auto shared = poster ? std::make_shared<const MainThreadPoster>(std::move(poster)) : nullptr;
    std::lock_guard lock(_textLock);
    _poster = std::move(shared);
}

void BaseAdsMediation::PostToMainThread(MainThreadWork work) const {
    std::shared_ptr<const MainThreadPoster> poster;
    {
        // The lock covers just the pointer copy. The poster then runs unlocked, so it may call
        // getters that take _textLock without deadlocking, and the copy keeps it alive if another
        // thread replaces it meanwhile.
        std::lock_guard lock(_textLock);
        poster = _poster;
    }
    if (poster) {
        (*poster)(std::move(work));
        // The work has been moved into the poster, so it must not go on to the dispatcher as well.
        return;
    }
    // With neither a poster nor a dispatcher the work is dropped without a report.
    if (auto* dispatcher = Common::NBLMainThreadDispatcher::Instance()) dispatcher->Enqueue(std::move(work));
}

}  // namespace NimbrelFoundation::Ads
