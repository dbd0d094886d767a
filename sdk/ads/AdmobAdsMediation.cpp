// Loads wait for the network's start under one lock with the started flag; the start's report
// comes on the network's thread and hands the waiting loads to the main thread, where the ad units
// are read. Ad handles are atomic, so availability is a cheap read from the main thread.
#include "sdk/ads/AdmobAdsMediation.h"

#include <algorithm>
#include <random>
#include <utility>

#include "platform/engine/ObjectMemory.h"
#include "platform/render/Screen.h"
#include "platform/services/AttributionService.h"
#include "platform/services/ServiceClock.h"
#include "sdk/ads/FirebaseAdsRevenueLogger.h"
#include "sdk/services/NBLData.h"
#include "sdk/services/NBLMainThreadDispatcher.h"
#include "sdk/services/NimbrelAppSettingsLoader.h"
#include "sdk/services/NimbrelConstants.h"

namespace NimbrelFoundation::Ads {

using Config::NimbrelAppSettingsLoader;
using Data::NBLData;

namespace {

const Config::NimbrelAppSettings& Settings() {
    return NimbrelAppSettingsLoader::AppSettings();
}

// An empty run-time text means none was set, so the fixed one is used. The result refers to one of
// the two arguments, so both must outlive its use; a temporary passed here would leave it
// dangling.
const std::string& Preferred(const std::string& dynamic, const std::string& fixed) {
    return dynamic.empty() ? fixed : dynamic;
}

// The two side-centre positions have no anchor of their own here and map to Custom, which makes
// LoadMrec work out coordinates for them.
engine::BannerAnchor MrecAnchor(BannerPosition position) {
    switch (position) {
        case BannerPosition::Top:
            return engine::BannerAnchor::Top;
        case BannerPosition::Bottom:
            return engine::BannerAnchor::Bottom;
        case BannerPosition::Center:
            return engine::BannerAnchor::Center;
        case BannerPosition::TopLeft:
            return engine::BannerAnchor::TopLeft;
        case BannerPosition::TopRight:
            return engine::BannerAnchor::TopRight;
        case BannerPosition::BottomLeft:
            return engine::BannerAnchor::BottomLeft;
        case BannerPosition::BottomRight:
            return engine::BannerAnchor::BottomRight;
        case BannerPosition::CenterLeft:
        case BannerPosition::CenterRight:
            return engine::BannerAnchor::Custom;
    }
    return engine::BannerAnchor::Top;
}

}  // namespace

const std::string& AdmobAdsMediation::BannerAdUnitId() {
    return Preferred(Settings().AndroidAdmobBannerIdDynamic, Settings().AndroidAdmobBannerId);
}
const std::string& AdmobAdsMediation::InterstitialAdUnitId() {
    return Preferred(Settings().AndroidAdmobInterstitialIdDynamic, Settings().AndroidAdmobInterstitialId);
}
const std::string& AdmobAdsMediation::AOAAdUnitId() {
    return Preferred(Settings().AndroidAdmobAppOpenIdDynamic, Settings().AndroidAdmobAppOpenId);
}
const std::string& AdmobAdsMediation::RewardedAdUnitId() {
    return Preferred(Settings().AndroidAdmobRewardedIdDynamic, Settings().AndroidAdmobRewardedId);
}
const std::string& AdmobAdsMediation::RewardedInterstitialAdUnitId() {
    return Preferred(Settings().AndroidAdmobRewardedInterstitialIdDynamic,
                     Settings().AndroidAdmobRewardedInterstitialId);
}
const std::string& AdmobAdsMediation::MrecBannerAdUnitId() {
    return Preferred(Settings().AndroidMrecBannerIdDynamic, Settings().AndroidMrecBannerId);
}

std::int64_t AdmobAdsMediation::NowSeconds() {
    // Whole seconds with the fraction dropped: 12,999 ms gives 12. Time differences built on it
    // can be off by just under a second.
    return engine::ServiceClock::NowMilliseconds() / 1000;
}

// Makes a random version 4 UUID from two 64-bit draws. ShowBanner uses it only as a token: a
// changed value marks a collapsible request not yet sent.
std::string AdmobAdsMediation::NewUUID() {
    // One generator per thread, seeded on that thread's first call, so no lock is needed.
    static thread_local std::mt19937_64 random(std::random_device{}());
    const std::uint64_t high = random();
    const std::uint64_t low = random();
    unsigned char bytes[16];
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<unsigned char>(high >> (56 - 8 * i));
        bytes[8 + i] = static_cast<unsigned char>(low >> (56 - 8 * i));
    }
    // Fixes the bits the UUID standard reserves: the high half of byte 6 becomes 4, so 0xAB turns
    // into 0x4B, and the top two bits of byte 8 become 10, so 0xFF turns into 0xBF.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    static constexpr char HEX[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 16; ++i) {
        // Dashes go before bytes 4, 6, 8 and 10, which gives groups of 8-4-4-4-12 digits, 36
        // characters in all.
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        text.push_back(HEX[bytes[i] >> 4]);
        text.push_back(HEX[bytes[i] & 0x0F]);
    }
    return text;
}

// Destroys the ad, then clears its slot only if the slot still holds that same ad. If ad 7 closes
// after a load has stored 8, the exchange finds 8 instead of 7 and leaves it, so the newer ad
// stays available.
void AdmobAdsMediation::Forget(std::atomic<std::uint64_t>& field, std::uint64_t ad) {
    Network().Destroy(ad);
    std::uint64_t expected = ad;
    field.compare_exchange_strong(expected, 0);
}

std::vector<BaseAdsMediation::Parameter> AdmobAdsMediation::RevenueParameters(std::int64_t valueMicros,
                                                                              const std::string& currency,
                                                                              const std::string& format,
                                                                              const std::string& placement) {
    // Micros are millionths of the currency unit: 2,500 becomes 0.0025. ReportRevenue divides the
    // same way, so attribution and analytics get equal amounts.
    const double value = static_cast<double>(valueMicros) / 1'000'000.0;
    std::vector<Parameter> parameters;
    parameters.reserve(5);
    parameters.emplace_back("ad_platform", "Admob");
    parameters.emplace_back("ad_format", format);
    parameters.emplace_back("value", value);
    parameters.emplace_back("currency", currency);
    parameters.emplace_back("placement", placement);
    return parameters;
}

// Sends the same amount to attribution and then to analytics, so it has to be called once per
// impression; a second call would count the revenue twice.
void AdmobAdsMediation::ReportRevenue(std::int64_t valueMicros, const std::string& currency,
                                      const std::string& format, const std::string& placement) {
    engine::AttributionService::AdRevenue revenue;
    revenue.source = REVENUE_SOURCE;
    revenue.revenue = static_cast<double>(valueMicros) / 1'000'000.0;
    revenue.currency = currency;
    engine::AttributionService::TrackAdRevenue(revenue);
    FirebaseAdsRevenueLogger::LogAdsRevenueEvent(RevenueParameters(valueMicros, currency, format, placement));
}

void AdmobAdsMediation::Init() {
    engine::AdNetworkService::Attach();
    // The network may answer after the adapter is gone, so the callbacks in this class hold a weak
    // pointer and quit when it can no longer be locked.
    const std::weak_ptr<AdmobAdsMediation> weak = WeakSelf<AdmobAdsMediation>();
    Network().Initialize([weak] {
        if (auto self = weak.lock()) self->OnInitialized();
    });
}

void AdmobAdsMediation::OnInitialized() {
    const std::weak_ptr<AdmobAdsMediation> weak = WeakSelf<AdmobAdsMediation>();
    PostToMainThread([weak] {
        auto self = weak.lock();
        if (!self) return;
        std::vector<PendingLoad> actions;
        {
            // Setting the flag and taking the queue in one locked step means a load is either part
            // of this swap or sees the flag and runs directly. Done separately, a load could be
            // queued after the swap and never run.
            std::lock_guard lock(self->_pendingLock);
            self->_isInitialized = true;
            actions.swap(self->pendingActions);
        }
        // Runs without the lock, in the order asked: a load that came back to LoadWhenInitialized
        // would otherwise block on a mutex its own thread holds.
        for (const auto& action : actions) action();
    });
}

void AdmobAdsMediation::LoadWhenInitialized(PendingLoad load) {
    {
        std::lock_guard lock(_pendingLock);
        if (!_isInitialized) {
            pendingActions.push_back(std::move(load));
            return;
        }
    }
    load();
}

void AdmobAdsMediation::LoadInterstitial() {
    LoadWhenInitialized([weak = WeakSelf<AdmobAdsMediation>()] {
        if (auto self = weak.lock()) self->LoadInterstitialNow();
    });
}

void AdmobAdsMediation::LoadInterstitialNow() {
    const std::weak_ptr<AdmobAdsMediation> weak = WeakSelf<AdmobAdsMediation>();
    Network().Load(engine::AdFormat::Interstitial, InterstitialAdUnitId(),
                   [weak](const engine::AdLoadResult& result) {
                       auto self = weak.lock();
                       if (!self) return;
                       if (result.ok()) {
                           // The handle goes in before the event is raised, so a listener that
                           // asks IsInterstitialAvailable gets true and may show the ad at once.
                           self->interstitialAd = result.adId;
                           self->SetLoadedInterstitialNetworkName(NimbrelConstants::AD_NETWORK_NAME_ADMOB);
                           self->InvokeOnInterstitialLoaded(NimbrelConstants::AD_NETWORK_NAME_ADMOB);
                       } else {
                           self->SetLoadedInterstitialNetworkName(NimbrelConstants::AD_NETWORK_NAME_NONE);
                           self->InvokeOnInterstitialLoadFailed();
                       }
                   });
}

// Common path of the formats whose loaded ad is shown once. The callbacks keep a reference to show
// and run after this call has returned, so it must have static storage, as the callers' SHOW
// tables do; a local one would dangle.
void AdmobAdsMediation::ShowFullScreen(const FullScreenShow& show, const std::string& placement) {
    // The handle is read once and captured below, so the closing report acts on the ad that was
    // shown even if the slot has since been refilled.
    const std::uint64_t ad = (this->*show.slot).load();
    if (ad == 0) {
        // Nothing to show still ends the request, so its caller is never left waiting.
        (this->*show.failed)();
        return;
    }
    const std::weak_ptr<AdmobAdsMediation> weak = WeakSelf<AdmobAdsMediation>();
    engine::AdShowCallbacks callbacks;
    callbacks.onImpression = [weak, &show](const engine::AdImpression& impression) {
        auto self = weak.lock();
        if (!self) return;
        (self.get()->*show.logShown)();
        // The placement is asked for when the impression comes, not captured at the show, so it is
        // whatever the adapter then holds as current.
        ReportRevenue(impression.RevenueMicros(), impression.currency, show.format,
                      (self.get()->*show.placement)());
    };
    if (show.rewarded != nullptr) {
        callbacks.onReward = [weak, &show] {
            if (auto self = weak.lock()) (self.get()->*show.rewarded)();
        };
    }
    // The ad is forgotten before its end is told, so a reload the listener starts never meets it.
    callbacks.onClosed = [weak, &show, ad] {
        auto self = weak.lock();
        if (!self) return;
        Forget(self.get()->*show.slot, ad);
        (self.get()->*show.closed)();
    };
    // A failed show uses the ad up as well: its slot is emptied, so the next show needs a new
    // load.
    callbacks.onShowFailed = [weak, &show, ad](const engine::AdError&) {
        auto self = weak.lock();
        if (!self) return;
        Forget(self.get()->*show.slot, ad);
        (self.get()->*show.failed)();
    };
    Network().Show(ad, placement, std::move(callbacks));
}

void AdmobAdsMediation::ShowInterstitial(const std::string& placement) {
    // Set before the show because the impression handler reads it back through
    // CurrentInterPlacement; set afterwards, revenue could go under the previous placement.
    SetCurrentInterPlacement(placement);
    static constexpr FullScreenShow SHOW{&AdmobAdsMediation::interstitialAd,
                                         "interstitial",
                                         &AdmobAdsMediation::LogInterShowSuccessEvent,
                                         &AdmobAdsMediation::CurrentInterPlacement,
                                         nullptr,
                                         &AdmobAdsMediation::InvokeOnInterstitialClosed,
                                         &AdmobAdsMediation::InvokeOnInterstitialDisplayFailed};
    ShowFullScreen(SHOW, placement);
}

void AdmobAdsMediation::LoadRewardedAds() {
    LoadWhenInitialized([weak = WeakSelf<AdmobAdsMediation>()] {
        if (auto self = weak.lock()) self->LoadRewardedNow();
    });
}

void AdmobAdsMediation::LoadRewardedNow() {
    // Takes the old handle and empties the slot in one step, so it is destroyed once and
    // IsRewardedAdsAvailable answers false until a new load succeeds.
    if (const std::uint64_t previous = rewardedAd.exchange(0)) Network().Destroy(previous);
    const std::weak_ptr<AdmobAdsMediation> weak = WeakSelf<AdmobAdsMediation>();
    Network().Load(engine::AdFormat::Rewarded, RewardedAdUnitId(),
                   [weak](const engine::AdLoadResult& result) {
                       auto self = weak.lock();
                       if (!self) return;
                       if (result.ok()) {
                           self->rewardedAd = result.adId;
                           self->SetLoadedRewardedNetworkName(NimbrelConstants::AD_NETWORK_NAME_ADMOB);
                           self->InvokeOnRewardedLoaded(NimbrelConstants::AD_NETWORK_NAME_ADMOB);
                       } else {
                           self->SetLoadedRewardedNetworkName(NimbrelConstants::AD_NETWORK_NAME_NONE);
                           self->InvokeOnRewardedLoadFailed();
                       }
                   });
}

void AdmobAdsMediation::ShowRewardedAds(const std::string& placement) {
    SetCurrentRewardedPlacement(placement);
    static constexpr FullScreenShow SHOW{&AdmobAdsMediation::rewardedAd,
                                         "rewarded",
                                         &AdmobAdsMediation::LogRewardedShowSuccessEvent,
                                         &AdmobAdsMediation::CurrentRewardedPlacement,
                                         &AdmobAdsMediation::InvokeOnRewardedSuccess,
                                         &AdmobAdsMediation::InvokeOnRewardedClosed,
                                         &AdmobAdsMediation::InvokeOnRewardedDisplayFailed};
    ShowFullScreen(SHOW, placement);
}

void AdmobAdsMediation::LoadRewardedInterstitial() {
    if (const std::uint64_t previous = rewardedInterstitialAd.exchange(0)) Network().Destroy(previous);
    const std::weak_ptr<AdmobAdsMediation> weak = WeakSelf<AdmobAdsMediation>();
    Network().Load(engine::AdFormat::RewardedInterstitial, RewardedInterstitialAdUnitId(),
                   [weak](const engine::AdLoadResult& result) {
                       auto self = weak.lock();
                       if (!self) return;
                       if (result.ok()) {
                           self->rewardedInterstitialAd = result.adId;
                           self->InvokeOnRewardedInterstitialLoaded();
                       } else {
                           self->InvokeOnRewardedInterstitialLoadFailed();
                       }
                   });
}

void AdmobAdsMediation::ShowRewardedInterstitial(const std::string& placement) {
    SetCurrentRewardedInterPlacement(placement);
    static constexpr FullScreenShow SHOW{&AdmobAdsMediation::rewardedInterstitialAd,
                                         "rewarded_interstitial",
                                         &AdmobAdsMediation::LogRewardedInterShowSuccessEvent,
                                         &AdmobAdsMediation::CurrentRewardedInterPlacement,
                                         &AdmobAdsMediation::InvokeOnRewardedInterstitialSuccess,
                                         &AdmobAdsMediation::InvokeOnRewardedInterstitialClosed,
                                         &AdmobAdsMediation::InvokeOnRewardedInterstitialDisplayFailed};
    ShowFullScreen(SHOW, placement);
}

void AdmobAdsMediation::LoadAoa() {
    LoadWhenInitialized([weak = WeakSelf<AdmobAdsMediation>()] {
        if (auto self = weak.lock()) self->LoadAoaNow();
    });
}

void AdmobAdsMediation::LoadAoaNow() {
    const std::weak_ptr<AdmobAdsMediation> weak = WeakSelf<AdmobAdsMediation>();
    Network().Load(engine::AdFormat::AppOpen, AOAAdUnitId(), [weak](const engine::AdLoadResult& result) {
        auto self = weak.lock();
        if (!self) return;
        if (!result.ok()) {
            self->InvokeOnAoaLoadFailed();
            return;
        }
        self->_appOpenAd = result.adId;
        self->InvokeOnAoaLoaded();
    });
}

void AdmobAdsMediation::ShowAoa(const std::string& placement) {
    SetCurrentAoaPlacement(placement);
    static constexpr FullScreenShow SHOW{&AdmobAdsMediation::_appOpenAd,
                                         "app_open",
                                         &AdmobAdsMediation::LogAoaShowSuccessEvent,
                                         &AdmobAdsMediation::CurrentAoaPlacement,
                                         nullptr,
                                         &AdmobAdsMediation::InvokeOnAoaClosed,
                                         &AdmobAdsMediation::InvokeOnAoaDisplayFailed};
    ShowFullScreen(SHOW, placement);
}

void AdmobAdsMediation::ShowBanner(BannerPosition position) {
    // Passing false also withdraws an earlier wish for a collapsible banner, since the form called
    // here stores it.
    ShowBanner(position, false);
}

void AdmobAdsMediation::ShowBanner(BannerPosition position, bool showCollapsibleBanner) {
    // Remembered because the refresh timer reloads with showCollapsible false; this flag is how a
    // forced reload knows that the caller wanted the collapsible form.
    _currentShowCollapsible = showCollapsibleBanner;
    ShowBanner(position, showCollapsibleBanner, false);
}

void AdmobAdsMediation::ShowBanner(BannerPosition position, bool showCollapsible, bool forceReload) {
    const std::int64_t now = NowSeconds();
    // Until a banner has been requested the clock restarts here, so the interval counts from the
    // first request. With an interval of 30, a first call at 100 compares 0 with 30 and makes no
    // token; a collapsible call at 131 compares 31 and makes one.
    if (_loadCount == 0) _lastCollapsibleTimestamp = now;
    if ((showCollapsible && now - _lastCollapsibleTimestamp > NBLData::CollapsibleBannerInterval()) ||
        (forceReload && NBLData::CollapsibleBannerExpandOnRefreshEnabled() && _currentShowCollapsible)) {
        _currentCollapsibleUUID = NewUUID();
        _lastCollapsibleTimestamp = now;
    }
    if (!isBannerLoaded) {
        LoadBanner(position);
    } else {
        // A forced reload or a changed position replaces the view at once. An unsent token must
        // also wait until more than 5 seconds after the last load: loaded at 100, a call at 105
        // keeps the view and one at 106 replaces it.
        bool replace = forceReload || position != CurrentBannerPosition();
        if (!replace && _currentCollapsibleUUID != _lastCollapsibleUUID &&
            now - _lastBannerLoaded.load() > MIN_TIME_BETWEEN_BANNER_REFRESH)
            replace = true;
        if (replace) {
            DestroyBannerView();
            isBannerLoaded = false;
            LoadBanner(position);
        }
    }
    // Also brings back a view hidden by HideBanner. After a reload this is the new handle, as
    // LoadBanner has stored it by now.
    if (const std::uint64_t view = bannerView.load()) Network().ShowBannerView(view);
    _isBannerShowing = true;
}

void AdmobAdsMediation::DestroyBannerView() {
    // The view's reports are tied to it: once it is gone nothing it reports is taken.
    if (const std::uint64_t view = bannerView.exchange(0)) Network().DestroyBannerView(view);
}

// Creates a view, stores its handle, prepares its callbacks and sends the request. The caller has
// to remove an old view first, since the handle is simply overwritten here.
void AdmobAdsMediation::LoadBanner(BannerPosition position) {
    // A timer left from the former view would reload over this request; the new view's impression
    // or failed load starts the next one.
    CancelRefreshTimer();
    engine::BannerViewOptions options;
    options.format = engine::AdFormat::Banner;
    options.adUnit = BannerAdUnitId();
    if (Settings().AdaptiveBannerEnabled) {
        options.widthDp = 0;
        options.heightDp =
            engine::AdNetworkService::AdaptiveBannerHeightDp(engine::AdNetworkService::ScreenWidthDp());
    }
    // Banners sit only at the bottom or the top: a position other than Bottom gives Top, and the
    // collapsible extra below follows the same choice.
    options.anchor =
        position == BannerPosition::Bottom ? engine::BannerAnchor::Bottom : engine::BannerAnchor::Top;
    options.placement = CurrentBannerPlacement();
    const std::uint64_t view = Network().CreateBannerView(options);
    // Stored before the request goes out, because the callbacks drop reports whose view is not the
    // current one.
    bannerView = view;
    SetBannerHeightInPixels(static_cast<float>(Network().BannerViewHeightPixels(view)));

    const std::weak_ptr<AdmobAdsMediation> weak = WeakSelf<AdmobAdsMediation>();
    engine::BannerViewCallbacks callbacks;
    callbacks.onLoaded = [weak, view] {
        auto self = weak.lock();
        if (!self || self->bannerView.load() != view) return;
        // The 5-second check in ShowBanner and the remaining time in ResumeBannerAutoRefresh both
        // count from this stamp.
        self->_lastBannerLoaded = NowSeconds();
        self->InvokeOnBannerLoaded();
    };
    callbacks.onLoadFailed = [weak, view](const engine::AdError&) {
        auto self = weak.lock();
        if (!self || self->bannerView.load() != view) return;
        self->InvokeOnBannerLoadFailed();
        // A failed load starts the same timer as an impression does, so the refresh serves as the
        // retry too.
        self->PostToMainThread([weak] {
            if (auto adapter = weak.lock())
                adapter->StartRefreshTimer(
                    static_cast<double>(NBLData::CollapsibleBannerAutoRefreshInterval()));
        });
    };
    callbacks.onImpression = [weak, view](const engine::AdImpression& impression) {
        auto self = weak.lock();
        if (!self || self->bannerView.load() != view) return;
        self->LogCollapsibleBannerShowSuccessEvent();
        ReportRevenue(impression.RevenueMicros(), impression.currency, "banner",
                      self->CurrentBannerPlacement());
        self->PostToMainThread([weak] {
            if (auto adapter = weak.lock())
                adapter->StartRefreshTimer(
                    static_cast<double>(NBLData::CollapsibleBannerAutoRefreshInterval()));
        });
    };

    std::map<std::string, std::string> extras;
    // The first load never asks for a collapsible banner. After that each token is sent once:
    // copying it to the last-sent field makes the two equal, so later loads are plain until
    // ShowBanner makes another.
    if (_loadCount >= 1 && !_currentCollapsibleUUID.empty() &&
        _currentCollapsibleUUID != _lastCollapsibleUUID) {
        _lastCollapsibleUUID = _currentCollapsibleUUID;
        extras["collapsible"] = position == BannerPosition::Bottom ? "bottom" : "top";
    }
    Network().LoadBannerView(view, extras, std::move(callbacks));
    // Set once the request is made, not when it succeeds, so ShowBanner does not create a second
    // view while the first is loading or waiting for its retry.
    isBannerLoaded = true;
    SetCurrentBannerPosition(position);
    ++_loadCount;
}

// The view and its timer are kept. A refresh that comes due while the banner is hidden finds
// _isBannerShowing false and does nothing.
void AdmobAdsMediation::HideBanner() {
    if (const std::uint64_t view = bannerView.load()) Network().HideBannerView(view);
    _isBannerShowing = false;
}

void AdmobAdsMediation::DestroyBanner() {
    if (bannerView.load() != 0) {
        DestroyBannerView();
        isBannerLoaded = false;
    }
    _isBannerShowing = false;
    CancelRefreshTimer();
}

bool AdmobAdsMediation::IsRefreshPending() const {
    return cancellationTokenSource && !cancellationTokenSource->cancelled;
}

double AdmobAdsMediation::PendingRefreshSeconds() const {
    return IsRefreshPending() ? cancellationTokenSource->seconds : 0;
}

// Only marks the timer: its routine still wakes at the set time, sees the mark and skips the
// reload.
void AdmobAdsMediation::CancelRefreshTimer() {
    if (cancellationTokenSource && !cancellationTokenSource->cancelled)
        cancellationTokenSource->cancelled = true;
}

void AdmobAdsMediation::StartRefreshTimer(double waitSeconds) {
    // One refresh at a time: a timer started while another waits replaces it.
    CancelRefreshTimer();
    // From the memory kept for the engine's objects: a refresh may be set up while a level runs.
    auto timer = std::allocate_shared<RefreshTimer>(engine::PooledAllocator<RefreshTimer>());
    timer->seconds = waitSeconds;
    cancellationTokenSource = timer;
    if (auto* dispatcher = Common::NBLMainThreadDispatcher::Instance())
        dispatcher->Enqueue(AsyncRefreshBanner(WeakSelf<AdmobAdsMediation>(), timer));
}

engine::Routine AdmobAdsMediation::AsyncRefreshBanner(std::weak_ptr<AdmobAdsMediation> self,
                                                      std::shared_ptr<RefreshTimer> timer) {
    const engine::WaitForSecondsRealtime wait{static_cast<float>(timer->seconds)};
    co_await wait;
    // Locked only after the wait, so a sleeping timer does not keep the adapter alive.
    auto adapter = self.lock();
    if (!adapter) co_return;
    if (!timer->cancelled && adapter->_isBannerShowing && !adapter->_isAppPausing)
        adapter->ShowBanner(adapter->CurrentBannerPosition(), false, true);
    // Clears the field only if it still holds this timer; a later one that took its place must
    // stay pending.
    if (adapter->cancellationTokenSource == timer) adapter->cancellationTokenSource.reset();
}

// A waiting timer runs on. If it ends during the pause it skips the reload and clears itself, and
// ResumeBannerAutoRefresh then starts another.
void AdmobAdsMediation::PauseBannerAutoRefresh() {
    _isAppPausing = true;
}

void AdmobAdsMediation::ResumeBannerAutoRefresh() {
    _isAppPausing = false;
    if (!_isBannerShowing || IsRefreshPending()) return;
    const std::int64_t interval = NBLData::CollapsibleBannerAutoRefreshInterval();
    // Time already passed since the last load is taken off. With an interval of 30 and a load at
    // 100, resuming at 112 waits 18 seconds; at 150 the result is -20, so the floor of 1 below
    // applies.
    const std::int64_t remaining = interval - (NowSeconds() - _lastBannerLoaded.load());
    StartRefreshTimer(static_cast<double>(std::max<std::int64_t>(1, remaining)));
}

// A view already at this position is just shown again, without a new request. Another position
// needs a new view, because the anchor is given in the options it is created with.
void AdmobAdsMediation::ShowMrec(BannerPosition position) {
    const std::uint64_t view = mrecBannerView.load();
    if (view != 0 && currentMrecPosition == position) {
        Network().ShowBannerView(view);
        return;
    }
    if (view != 0 && mrecBannerView.exchange(0) == view) Network().DestroyBannerView(view);
    LoadMrec(position);
    if (const std::uint64_t fresh = mrecBannerView.load()) Network().ShowBannerView(fresh);
}

void AdmobAdsMediation::LoadMrec(BannerPosition position) {
    engine::BannerViewOptions options;
    options.format = engine::AdFormat::Mrec;
    options.adUnit = MrecBannerAdUnitId();
    options.widthDp = 300;
    options.heightDp = 250;
    options.anchor = MrecAnchor(position);
    if (options.anchor == engine::BannerAnchor::Custom) {
        // Side-centre positions are given in pixels from the screen size: at 1080 by 1920,
        // CenterLeft gets x -270 and CenterRight x 270, both with y 960.
        const int quarter = engine::Screen::width() / 4;
        options.customX = position == BannerPosition::CenterLeft ? -quarter : quarter;
        options.customY = engine::Screen::height() / 2;
    }
    options.placement = CurrentMrecPlacement();
    const std::uint64_t view = Network().CreateBannerView(options);
    mrecBannerView = view;
    if (options.anchor == engine::BannerAnchor::Custom)
        SetMrecHeightInPixels(static_cast<float>(Network().BannerViewHeightPixels(view)));
    const std::weak_ptr<AdmobAdsMediation> weak = WeakSelf<AdmobAdsMediation>();
    engine::BannerViewCallbacks callbacks;
    callbacks.onLoaded = [weak] {
        if (auto self = weak.lock()) self->InvokeOnMrecLoaded();
    };
    callbacks.onLoadFailed = [weak](const engine::AdError&) {
        if (auto self = weak.lock()) self->InvokeOnMrecLoadFailed();
    };
    callbacks.onImpression = [weak](const engine::AdImpression& impression) {
        auto self = weak.lock();
        if (!self) return;
        self->LogMrecShowSuccessEvent();
        ReportRevenue(impression.RevenueMicros(), impression.currency, "banner",
                      self->CurrentBannerPlacement());
    };
    Network().LoadBannerView(view, {}, std::move(callbacks));
    isMrecLoaded = true;
    currentMrecPosition = position;
}

// Keeps the view, so ShowMrec at the same position brings it back without a new request.
void AdmobAdsMediation::HideMrec() {
    if (const std::uint64_t view = mrecBannerView.load()) Network().HideBannerView(view);
}

}  // namespace NimbrelFoundation::Ads
