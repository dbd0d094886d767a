// The classic interface keeps one ad per format; everything it reports goes through the network's
// delivery, so the listener hears about an ad in the order things happened to it.
#include "platform/services/MediationNetworkService.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Log.h"

namespace engine {

// Built on the first call, and initialised once even if several threads make that call together.
// The callbacks handed to the network further down capture a bare this, which holds because the
// object is never freed.
MediationNetworkService& MediationNetworkService::Instance() {
    // Never destroyed: network threads may still report while the process exits.
    static auto* instance = new MediationNetworkService();
    return *instance;
}

AdNetworkService& MediationNetworkService::Network() const {
    return AdNetworkService::Get(NETWORK);
}

void MediationNetworkService::SetListener(std::shared_ptr<const Listener> listener) {
    std::lock_guard lock(_mutex);
    _listener = std::move(listener);
}

// Hands out a shared copy, so the lock is released before a listener is called: the listener may
// call back into the service, and one replaced by SetListener in the middle of a call stays alive
// until that call ends.
std::shared_ptr<const MediationNetworkService::Listener> MediationNetworkService::CurrentListener() const {
    std::lock_guard lock(_mutex);
    return _listener;
}

void MediationNetworkService::SetConsent(bool consent) {
    std::lock_guard lock(_mutex);
    _consent = consent;
}

bool MediationNetworkService::Consent() const {
    std::lock_guard lock(_mutex);
    return _consent;
}

void MediationNetworkService::SetNetworkStateTracking(bool enabled) {
    std::lock_guard lock(_mutex);
    _tracking = enabled;
}

void MediationNetworkService::SetPauseGame(bool pause) {
    Network().SetPauseGameWhileShowing(pause);
}

// Completion arrives through the network's callback, so _initialized stays as it was until then.
// An empty key is only warned about, and the key is not passed on from here. Only the exact text
// "rewarded_video" in formats turns on automatic rewarded loading; other entries change nothing.
void MediationNetworkService::Init(const std::string& appKey, const std::vector<std::string>& formats) {
    if (appKey.empty()) Log::Warning("Mediation network: initialised without an app key");
    const bool rewarded = std::find(formats.begin(), formats.end(), "rewarded_video") != formats.end();
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(_mutex);
        generation = _generation;
    }
    Network().Initialize([this, rewarded, generation] {
        {
            std::lock_guard lock(_mutex);
            // A completion that began before a reset must not mark the fresh state as initialised.
            // With 0 captured and ResetForTests having raised _generation to 1, the two differ and
            // the callback ends before it reaches the listener.
            if (generation != _generation) return;
            _initialized = true;
            _rewardedWanted = rewarded;
        }
        if (auto listener = CurrentListener(); listener && listener->onInitializationCompleted)
            listener->onInitializationCompleted();
        // Comes after the listener has heard of the initialisation, so that news precedes any
        // rewarded result. Does nothing when rewarded video was not asked for.
        LoadRewarded();
    });
}

// Initialises the network without setting _initialized, so LoadInterstitial and LoadRewarded still
// act as uninitialised until an Init completes. The caller hears through onSuccess, not through
// the listener.
void MediationNetworkService::InitMediation(const std::string&, const std::vector<std::string>&,
                                            std::function<void()> onSuccess) {
    Network().Initialize(std::move(onSuccess));
}

bool MediationNetworkService::IsInitialized() const {
    std::lock_guard lock(_mutex);
    return _initialized;
}

MediationNetworkService::AdInfo MediationNetworkService::InfoOf(const AdLoadResult& result, AdFormat format) {
    return {result.adSource, result.instanceName, std::string(AdFormatName(format))};
}

MediationNetworkService::ImpressionData MediationNetworkService::DataOf(const AdImpression& impression) {
    ImpressionData data;
    data.adUnit = std::string(AdFormatName(impression.format));
    data.placement = impression.placement;
    data.adNetwork = impression.adSource;
    data.instanceName = impression.instanceName;
    // Without a known revenue the field keeps its default, so a missing value is not passed off as
    // a reported amount.
    if (impression.hasRevenue) data.revenue = impression.revenue;
    return data;
}

// Fills the single rewarded slot and may be called at any time: after initialisation, after a show
// has ended, or from the retry timer. Surplus calls end at the check below.
void MediationNetworkService::LoadRewarded() {
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(_mutex);
        // Zero in _rewarded means no ad is held. The check and the setting of _rewardedLoading
        // share one lock, so two threads cannot both start a load.
        if (!_initialized || !_rewardedWanted || _rewardedLoading || _rewarded != 0) return;
        _rewardedLoading = true;
        generation = _generation;
    }
    Network().Load(AdFormat::Rewarded, "rewarded_video", [this, generation](const AdLoadResult& result) {
        {
            std::lock_guard lock(_mutex);
            if (generation != _generation) return;
            // Cleared on failure as well as success; left set, it would make the later retry
            // return at once.
            _rewardedLoading = false;
            if (result.ok()) {
                _rewarded = result.adId;
                _rewardedInfo = InfoOf(result, AdFormat::Rewarded);
            }
        }
        auto listener = CurrentListener();
        if (result.ok()) {
            if (listener && listener->onRewardedAvailable)
                listener->onRewardedAvailable(InfoOf(result, AdFormat::Rewarded));
            return;
        }
        // The SDK keeps trying on its own and never reports a failed rewarded load.
        if (listener && listener->onRewardedUnavailable) listener->onRewardedUnavailable();
        // The slot is still empty and the loading flag is clear, so the delayed LoadRewarded can
        // start a new request. Each further failure schedules another, so tries continue until one
        // succeeds or the state is reset.
        RetryRewardedLater();
    });
}

void MediationNetworkService::RetryRewardedLater() {
    AdNetworkService::RunAfter(REWARDED_RETRY_SECONDS, [this] { LoadRewarded(); });
}

// Ends in one of three ways: an ad that is still loaded is reported ready again without a new
// request, an uninitialised service reports a failure, and otherwise a load starts. Failed
// interstitials are not retried; the caller has to ask again.
void MediationNetworkService::LoadInterstitial() {
    std::uint64_t generation = 0;
    AdInfo ready;
    bool alreadyReady = false;
    bool initialized = false;
    {
        std::lock_guard lock(_mutex);
        generation = _generation;
        initialized = _initialized;
        // A held id alone is not enough. If _interstitial is 7 but the network no longer has 7
        // loaded, a new load starts, and its id replaces 7 when it succeeds.
        if (_interstitial != 0 && Network().IsLoaded(_interstitial)) {
            alreadyReady = true;
            ready = _interstitialInfo;
        }
    }
    if (!initialized || alreadyReady) {
        // Rare, and the ad's details travel with it: in a std::function.
        Network().Deliver(std::function<void()>([this, alreadyReady, ready] {
            auto listener = CurrentListener();
            if (!listener) return;
            if (alreadyReady) {
                if (listener->onInterstitialReady) listener->onInterstitialReady(ready);
            } else if (listener->onInterstitialLoadFailed) {
                listener->onInterstitialLoadFailed({"internal_error", "the SDK is not initialised"});
            }
        }));
        return;
    }
    Network().Load(AdFormat::Interstitial, "interstitial", [this, generation](const AdLoadResult& result) {
        {
            std::lock_guard lock(_mutex);
            if (generation != _generation) return;
            if (result.ok()) {
                _interstitial = result.adId;
                _interstitialInfo = InfoOf(result, AdFormat::Interstitial);
            }
        }
        auto listener = CurrentListener();
        if (!listener) return;
        if (result.ok()) {
            if (listener->onInterstitialReady)
                listener->onInterstitialReady(InfoOf(result, AdFormat::Interstitial));
        } else if (listener->onInterstitialLoadFailed) {
            listener->onInterstitialLoadFailed(result.error);
        }
    });
}

bool MediationNetworkService::IsInterstitialReady() const {
    std::lock_guard lock(_mutex);
    return _interstitial != 0 && Network().IsLoaded(_interstitial);
}

bool MediationNetworkService::IsRewardedVideoAvailable() const {
    std::lock_guard lock(_mutex);
    return _rewarded != 0 && Network().IsLoaded(_rewarded);
}

void MediationNetworkService::ShowInterstitial(const std::string& placement) {
    AdNetworkService::AdId ad = 0;
    AdInfo info;
    {
        std::lock_guard lock(_mutex);
        // Taking the id and zeroing the slot in one step means an ad is shown at most once: a
        // second call finds 0 and reports a failure. The details are copied because a later load
        // may overwrite _interstitialInfo while this ad is on screen.
        ad = std::exchange(_interstitial, 0);
        info = _interstitialInfo;
    }
    if (ad == 0) {
        Network().Deliver([this] {
            if (auto listener = CurrentListener(); listener && listener->onInterstitialShowFailed)
                listener->onInterstitialShowFailed({"display_failed", "no interstitial is ready to show"});
        });
        return;
    }
    AdShowCallbacks callbacks;
    callbacks.onImpression = [this, info](const AdImpression& impression) {
        auto listener = CurrentListener();
        if (!listener) return;
        // The impression serves as proof that the show succeeded, so the listener hears of success
        // before it gets the impression data.
        if (listener->onInterstitialShowSucceeded) listener->onInterstitialShowSucceeded(info);
        if (listener->onImpressionData) listener->onImpressionData(DataOf(impression));
    };
    callbacks.onClosed = [this, info] {
        if (auto listener = CurrentListener(); listener && listener->onInterstitialClosed)
            listener->onInterstitialClosed(info);
    };
    callbacks.onShowFailed = [this](const AdError& error) {
        if (auto listener = CurrentListener(); listener && listener->onInterstitialShowFailed)
            listener->onInterstitialShowFailed(error);
    };
    Network().Show(ad, placement, std::move(callbacks));
}

void MediationNetworkService::ShowRewardedVideo(const std::string& placement) {
    AdNetworkService::AdId ad = 0;
    AdInfo info;
    {
        std::lock_guard lock(_mutex);
        // Emptying the slot here also lets the LoadRewarded calls in the callbacks below pass
        // their check; with the old id in place they would return without loading.
        ad = std::exchange(_rewarded, 0);
        info = _rewardedInfo;
    }
    if (ad == 0) {
        Network().Deliver([this] {
            if (auto listener = CurrentListener(); listener && listener->onRewardedShowFailed)
                listener->onRewardedShowFailed({"display_failed", "no rewarded video is available"});
        });
        return;
    }
    // The only ad has just been taken, so unavailability is announced before the show is
    // requested. The next onRewardedAvailable comes once a replacement has loaded.
    Network().Deliver([this] {
        if (auto listener = CurrentListener(); listener && listener->onRewardedUnavailable)
            listener->onRewardedUnavailable();
    });
    AdShowCallbacks callbacks;
    callbacks.onImpression = [this](const AdImpression& impression) {
        if (auto listener = CurrentListener(); listener && listener->onImpressionData)
            listener->onImpressionData(DataOf(impression));
    };
    callbacks.onReward = [this, placement] {
        if (auto listener = CurrentListener(); listener && listener->onRewarded)
            listener->onRewarded(placement);
    };
    callbacks.onClosed = [this, info] {
        if (auto listener = CurrentListener(); listener && listener->onRewardedClosed)
            listener->onRewardedClosed(info);
        // The replacement is requested only after the listener has heard of the close. A failed
        // show does the same, since its ad has left the slot too.
        LoadRewarded();
    };
    callbacks.onShowFailed = [this](const AdError& error) {
        if (auto listener = CurrentListener(); listener && listener->onRewardedShowFailed)
            listener->onRewardedShowFailed(error);
        LoadRewarded();
    };
    Network().Show(ad, placement, std::move(callbacks));
}

void MediationNetworkService::OnApplicationPause(bool paused) {
    std::lock_guard lock(_mutex);
    _paused = paused;
}

bool MediationNetworkService::IsApplicationPaused() const {
    std::lock_guard lock(_mutex);
    return _paused;
}

// No banner state is kept here: the caller holds the returned id and passes it to the load, show,
// hide and destroy calls.
AdNetworkService::AdId MediationNetworkService::CreateBannerAd(const BannerViewOptions& options) {
    return Network().CreateBannerView(options);
}

// Load results go to the caller's own callbacks, while impressions go to the shared listener along
// with those of the other formats.
void MediationNetworkService::LoadBannerAd(AdNetworkService::AdId ad, std::function<void()> onLoaded,
                                           std::function<void(const AdError&)> onLoadFailed) {
    BannerViewCallbacks callbacks;
    callbacks.onLoaded = std::move(onLoaded);
    callbacks.onLoadFailed = std::move(onLoadFailed);
    callbacks.onImpression = [this](const AdImpression& impression) {
        if (auto listener = CurrentListener(); listener && listener->onImpressionData)
            listener->onImpressionData(DataOf(impression));
    };
    Network().LoadBannerView(ad, {}, std::move(callbacks));
}

void MediationNetworkService::ShowBannerAd(AdNetworkService::AdId ad) {
    Network().ShowBannerView(ad);
}

void MediationNetworkService::HideBannerAd(AdNetworkService::AdId ad) {
    Network().HideBannerView(ad);
}

void MediationNetworkService::DestroyBannerAd(AdNetworkService::AdId ad) {
    Network().DestroyBannerView(ad);
}

void MediationNetworkService::ResetForTests() {
    MediationNetworkService& self = Instance();
    std::lock_guard lock(self._mutex);
    self._listener.reset();
    self._consent = false;
    self._tracking = false;
    self._initialized = false;
    self._paused = false;
    self._rewardedWanted = false;
    self._rewardedLoading = false;
    self._interstitial = 0;
    self._rewarded = 0;
    // Marks callbacks still in flight as outdated. Raising it under the same lock as the clearing
    // means a late load result sees either the old state or the new number, and cannot put its ad
    // into the cleared slots.
    ++self._generation;
}

}  // namespace engine
