// The network's listener holds the adapter weakly: reports that come after the adapter is gone are
// dropped. The queue of loads and the started flag change together under one lock, so a load asked
// for while the start is being reported is made exactly once.
#include "sdk/ads/IronSourceAdsMediation.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/services/AttributionService.h"
#include "sdk/ads/FirebaseAdsRevenueLogger.h"
#include "sdk/services/NBLMainThreadDispatcher.h"
#include "sdk/services/NimbrelAppSettingsLoader.h"
#include "sdk/services/NimbrelConstants.h"
#include "sdk/services/PlatformUtil.h"

namespace NimbrelFoundation::Ads {

using Config::NimbrelAppSettingsLoader;
using engine::MediationNetworkService;

namespace {

// A position other than Bottom ends up at the top of the screen, so a new position needs its own
// case here.
engine::BannerAnchor Anchor(BannerPosition position) {
    return position == BannerPosition::Bottom ? engine::BannerAnchor::Bottom : engine::BannerAnchor::Top;
}

std::string Lower(std::string text) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes above 127 are where char is signed.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::string IronSourceAdsMediation::IronSourceDevKey() {
    return NimbrelAppSettingsLoader::AppSettings().AndroidIronSourceDevKey;
}

bool IronSourceAdsMediation::AdaptiveBannerEnabled() {
    return NimbrelAppSettingsLoader::AppSettings().AdaptiveBannerEnabled;
}

// The listener, the adaptive flag and the pause setting are in place before the two start calls at
// the end, so a report made during the start already finds its handler.
void IronSourceAdsMediation::Init() {
    engine::AdNetworkService::Attach();
    MediationNetworkService& network = Network();
    network.SetConsent(true);
    network.SetNetworkStateTracking(true);

    auto listener = std::make_shared<MediationNetworkService::Listener>();
    const std::weak_ptr<IronSourceAdsMediation> weak = WeakSelf<IronSourceAdsMediation>();
    // Turns an action that takes the adapter first into a handler for whatever arguments a
    // listener member has. The pointer from lock() keeps the adapter alive until the action
    // returns.
    auto with = [weak](auto action) {
        return [weak, action](auto&&... args) {
            if (auto self = weak.lock()) action(*self, args...);
        };
    };
    listener->onInterstitialReady =
        with([](IronSourceAdsMediation& self, const MediationNetworkService::AdInfo& info) {
            // The name is stored before the event is raised, so code that runs on the event finds
            // the network of this load and not of the one before.
            self.SetLoadedInterstitialNetworkName(info.adNetwork);
            self.InvokeOnInterstitialLoaded(info.adNetwork);
        });
    listener->onInterstitialLoadFailed = with([](IronSourceAdsMediation& self, const engine::AdError&) {
        self.SetLoadedInterstitialNetworkName(NimbrelConstants::AD_NETWORK_NAME_NONE);
        self.InvokeOnInterstitialLoadFailed();
    });
    listener->onInterstitialShowFailed = with([](IronSourceAdsMediation& self, const engine::AdError&) {
        self.InvokeOnInterstitialDisplayFailed();
    });
    listener->onInterstitialShowSucceeded =
        with([](IronSourceAdsMediation& self, const MediationNetworkService::AdInfo&) {
            self.LogInterShowSuccessEvent();
        });
    listener->onInterstitialClosed =
        with([](IronSourceAdsMediation& self, const MediationNetworkService::AdInfo&) {
            self.InvokeOnInterstitialClosed();
        });
    listener->onRewardedAvailable =
        with([](IronSourceAdsMediation& self, const MediationNetworkService::AdInfo& info) {
            self.SetLoadedRewardedNetworkName(info.adNetwork);
            self.InvokeOnRewardedLoaded(info.adNetwork);
        });
    // Losing the rewarded video resets the network name but raises no load-failed event.
    listener->onRewardedUnavailable = with([](IronSourceAdsMediation& self) {
        self.SetLoadedRewardedNetworkName(NimbrelConstants::AD_NETWORK_NAME_NONE);
    });
    listener->onRewarded = with([](IronSourceAdsMediation& self, const std::string&) {
        // Success is logged when the reward is granted; the close handler logs nothing, so a video
        // closed without a reward does not count as a success.
        self.LogRewardedShowSuccessEvent();
        self.InvokeOnRewardedSuccess();
    });
    listener->onRewardedShowFailed = with(
        [](IronSourceAdsMediation& self, const engine::AdError&) { self.InvokeOnRewardedDisplayFailed(); });
    listener->onRewardedClosed =
        with([](IronSourceAdsMediation& self, const MediationNetworkService::AdInfo&) {
            self.InvokeOnRewardedClosed();
        });
    listener->onImpressionData =
        with([](IronSourceAdsMediation& self, const MediationNetworkService::ImpressionData& data) {
            self.OnImpressionData(data);
        });
    listener->onInitializationCompleted =
        with([](IronSourceAdsMediation& self) { self.OnInitializationCompleted(); });
    network.SetListener(std::move(listener));

    // LoadBanner reads this flag and not the setting, so a setting changed after Init does not
    // alter the banner size.
    if (AdaptiveBannerEnabled()) _isAdaptiveBanner = true;
    network.SetPauseGame(true);
    const std::string appKey = IronSourceDevKey();
    network.Init(appKey, {"interstitial", "rewarded_video"});
    // The empty callback means that nothing here waits for the banner start; the queued loads wait
    // for the listener's onInitializationCompleted instead.
    network.InitMediation(appKey, {"banner"}, [] {});
}

// Takes the whole queue under the lock and runs it after the lock is released. An action that led
// back into LoadInterstitial while the lock was held would deadlock, since std::mutex is not
// recursive. A second completion report finds the queue empty and runs nothing.
void IronSourceAdsMediation::OnInitializationCompleted() {
    std::vector<std::function<void()>> actions;
    {
        std::lock_guard lock(_pendingLock);
        actions.swap(_pendingActions);
        _sdkInitialized = true;
    }
    for (const auto& action : actions) action();
}

bool IronSourceAdsMediation::IsInterstitialAvailable() const {
    return Network().IsInterstitialReady();
}

// Each call before the start adds its own entry, so two early calls become two loads once the
// start is reported.
void IronSourceAdsMediation::LoadInterstitial() {
    {
        std::lock_guard lock(_pendingLock);
        if (!_sdkInitialized) {
            _pendingActions.emplace_back([] { Network().LoadInterstitial(); });
            return;
        }
    }
    // Made outside the lock, so a report that arrives during this call may ask for another load
    // without blocking on _pendingLock.
    Network().LoadInterstitial();
}

void IronSourceAdsMediation::ShowInterstitial(const std::string& placement) {
    // Stored before the show, because the show-success handler calls LogInterShowSuccessEvent
    // without passing a placement.
    SetCurrentInterPlacement(placement);
    Network().ShowInterstitial(placement);
}

bool IronSourceAdsMediation::IsRewardedAdsAvailable() const {
    return Network().IsRewardedVideoAvailable();
}

void IronSourceAdsMediation::ShowRewardedAds(const std::string& placement) {
    SetCurrentRewardedPlacement(placement);
    Network().ShowRewardedVideo(placement);
}

// Plays an ordinary rewarded video, so the placement replaces the current rewarded one and the
// outcome arrives through the rewarded handlers.
void IronSourceAdsMediation::ShowRewardedInterstitial(const std::string& placement) {
    ShowRewardedAds(placement);
}

std::string IronSourceAdsMediation::ShowSuccessFormat(const MediationNetworkService::ImpressionData& data) {
    if (!data.placement.empty() && data.placement.find("nrec") != std::string::npos) return "mrec";
    // An ad unit "BANNER" gives "banner", the spelling OnImpressionData compares with.
    return Lower(data.adUnit);
}

std::vector<BaseAdsMediation::Parameter> IronSourceAdsMediation::ImpressionParameters(
    const MediationNetworkService::ImpressionData& data) {
    std::vector<Parameter> parameters;
    parameters.reserve(7);
    parameters.emplace_back("ad_platform", PLATFORM);
    parameters.emplace_back("ad_source", data.adNetwork);
    parameters.emplace_back("ad_unit_name", data.instanceName);
    // The ad unit as the network spells it, not the lower-case form from ShowSuccessFormat.
    parameters.emplace_back("ad_format", data.adUnit);
    parameters.emplace_back("currency", "USD");
    // An impression without a revenue is sent as 0.0, so the parameter is present and numeric
    // either way.
    parameters.emplace_back("value", data.revenue.value_or(0.0));
    parameters.emplace_back("placement", data.placement);
    return parameters;
}

void IronSourceAdsMediation::OnImpressionData(const MediationNetworkService::ImpressionData& data) {
    const double amount = data.revenue.value_or(0.0);
    const std::string format = ShowSuccessFormat(data);
    // Only MRECs and banners are logged here. Interstitials and rewarded videos log their success
    // from their own listener handlers, and a branch for them here would count them twice.
    if (format == "mrec")
        LogMrecShowSuccessEvent();
    else if (format == "banner")
        LogBannerShowSuccessEvent();
    engine::AttributionService::AdRevenue revenue;
    revenue.source = REVENUE_SOURCE;
    revenue.revenue = amount;
    revenue.currency = "USD";
    revenue.network = data.adNetwork;
    revenue.adUnit = data.adUnit;
    revenue.placement = data.placement;
    engine::AttributionService::TrackAdRevenue(revenue);
    FirebaseAdsRevenueLogger::LogAdsRevenueEvent(ImpressionParameters(data));
}

void IronSourceAdsMediation::ShowBanner(BannerPosition position, bool) {
    ShowBanner(position);
}

void IronSourceAdsMediation::ShowBanner(BannerPosition position) {
    _isBannerShowing = true;
    // _isBannerLoaded turns true as soon as LoadBanner has asked for a banner, not when it
    // arrives, so a second show during the load does not create another.
    if (!_isBannerLoaded) {
        LoadBanner(position);
    } else if (position != CurrentBannerPosition()) {
        // A handle of 0 stands for no banner. The exchange takes the handle and leaves 0 in one
        // step, so two calls that meet here cannot both destroy the same banner.
        if (const auto ad = _bannerAd.exchange(0)) Network().DestroyBannerAd(ad);
        // The new banner is made a frame later, and only if no other position was asked for
        // meanwhile, so a quick back and forth makes one banner.
        if (auto* dispatcher = Common::NBLMainThreadDispatcher::Instance())
            dispatcher->Enqueue(RecreateBannerNextFrame(WeakSelf<IronSourceAdsMediation>(), position));
    } else if (const auto ad = _bannerAd.load()) {
        Network().ShowBannerAd(ad);
    }
    // Written last, because the branch above compares the requested position with the old one.
    // RecreateBannerNextFrame compares after its frame of waiting and needs the new one.
    SetCurrentBannerPosition(position);
}

// Static, with a weak pointer passed by value: the waiting routine owns its copy, does not keep
// the adapter alive, and ends quietly if the adapter is gone by the next frame.
engine::Routine IronSourceAdsMediation::RecreateBannerNextFrame(std::weak_ptr<IronSourceAdsMediation> self,
                                                                BannerPosition position) {
    co_await engine::NextFrame{};
    if (auto adapter = self.lock(); adapter && adapter->CurrentBannerPosition() == position)
        adapter->LoadBanner(position);
}

// Sets the height in pixels for the base class, creates the banner, then asks for its load. It
// does not destroy an earlier banner, so a caller that replaces one must do that first.
void IronSourceAdsMediation::LoadBanner(BannerPosition position) {
    const int dpi = Util::PlatformUtil::getDpi();
    engine::BannerViewOptions options;
    if (_isAdaptiveBanner) {
        const int width = MediationNetworkService::DeviceScreenWidthDp();
        // At least 50 dp: a suggested height of 32 becomes 50, while 90 stays 90.
        const int height = std::max(MediationNetworkService::MaximalAdaptiveHeight(width), 50);
        // One dp is one pixel at 160 dpi. The integer division drops the fraction: 90 dp at 420
        // dpi is 37800 / 160, which gives 236 pixels.
        SetBannerHeightInPixels(static_cast<float>(height * dpi / 160));
        options.widthDp = 0;
        options.heightDp = height;
    } else {
        // The multiplication must come first, since 50 / 160 alone is 0 in integers. At 420 dpi
        // this is 21000 / 160, which gives 131 pixels.
        SetBannerHeightInPixels(static_cast<float>(dpi * 50 / 160));
        options.widthDp = 320;
        options.heightDp = 50;
    }
    options.format = engine::AdFormat::Banner;
    options.adUnit = NimbrelAppSettingsLoader::AppSettings().AndroidIronSourceBannerAdUnit;
    options.anchor = Anchor(position);
    options.placement = CurrentBannerPlacement();
    options.displayOnLoad = true;
    const auto ad = Network().CreateBannerAd(options);
    // Stored before the load is asked for, so a hide or destroy during the load reaches this
    // banner.
    _bannerAd = ad;
    const std::weak_ptr<IronSourceAdsMediation> weak = WeakSelf<IronSourceAdsMediation>();
    Network().LoadBannerAd(
        ad,
        [weak, ad] {
            auto self = weak.lock();
            if (!self) return;
            // The banner shows itself on load, so one hidden while it was loading is hidden again
            // here. The captured handle is used because _bannerAd may name a newer banner by now.
            if (!self->_isBannerShowing) Network().HideBannerAd(ad);
            self->InvokeOnBannerLoaded();
        },
        [weak](const engine::AdError&) {
            if (auto self = weak.lock()) self->InvokeOnBannerLoadFailed();
        });
    // Stays true after a failed load as well; only DestroyBanner clears it.
    _isBannerLoaded = true;
}

void IronSourceAdsMediation::HideBanner() {
    // Also covers a banner waiting to be recreated, whose handle is still 0: it is made next
    // frame, and its load callback sees this flag and hides it.
    _isBannerShowing = false;
    if (const auto ad = _bannerAd.load()) Network().HideBannerAd(ad);
}

void IronSourceAdsMediation::DestroyBanner() {
    if (const auto ad = _bannerAd.exchange(0)) Network().DestroyBannerAd(ad);
    // Sends the next ShowBanner through LoadBanner, whatever its position.
    _isBannerLoaded = false;
}

// Shows the held MREC again when the position is unchanged. Otherwise LoadMrec replaces it at
// once, without the frame of delay a moved banner has.
void IronSourceAdsMediation::ShowMrec(BannerPosition position) {
    const auto ad = _mrecBannerAd.load();
    if (ad != 0 && position == CurrentMrecPosition())
        Network().ShowBannerAd(ad);
    else
        LoadMrec(position);
}

void IronSourceAdsMediation::LoadMrec(BannerPosition position) {
    // The old MREC goes before the new one is created, so the adapter holds one at most.
    if (const auto old = _mrecBannerAd.exchange(0)) Network().DestroyBannerAd(old);
    engine::BannerViewOptions options;
    options.format = engine::AdFormat::Mrec;
    options.adUnit = NimbrelAppSettingsLoader::AppSettings().AndroidIronSourceMrecAdUnit;
    options.widthDp = 300;
    options.heightDp = 250;
    options.anchor = Anchor(position);
    options.placement = CurrentMrecPlacement();
    options.displayOnLoad = true;
    const auto ad = Network().CreateBannerAd(options);
    _mrecBannerAd = ad;
    const std::weak_ptr<IronSourceAdsMediation> weak = WeakSelf<IronSourceAdsMediation>();
    Network().LoadBannerAd(
        ad,
        [weak] {
            if (auto self = weak.lock()) self->InvokeOnMrecLoaded();
        },
        [weak](const engine::AdError&) {
            if (auto self = weak.lock()) self->InvokeOnMrecLoadFailed();
        });
    // ShowMrec compares with this to decide whether the held MREC can be reused.
    SetCurrentMrecPosition(position);
}

// Keeps the handle, so a later ShowMrec at the same position needs no new load.
void IronSourceAdsMediation::HideMrec() {
    if (const auto ad = _mrecBannerAd.load()) Network().HideBannerAd(ad);
}

}  // namespace NimbrelFoundation::Ads
