// The adapters' common base: the contract's events with their raising operations, the placement
// and height bookkeeping, and the show-success reports. Networks report on threads of their own,
// so everything here may be read and written from any thread: texts are kept under a lock and
// numbers are atomic. Adapters are owned through shared pointers, so the network's callbacks can
// hold them weakly and drop what arrives after the adapter is gone.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/ads/AdEvent.h"
#include "sdk/ads/IAdsMediation.h"
#include "sdk/services/FirebaseEvent.h"
#include "sdk/services/NBLMainThreadDispatcher.h"

namespace NimbrelFoundation::Ads {

// Holds what the ad adapters share and leaves loading and showing to the classes derived from it.
// An adapter records placement, position and height through the protected setters, then raises its
// events through the InvokeOn operations; subscribers attach through the public event accessors
// and read the state through the getters. Raising an event changes no stored state, so whatever a
// subscriber may read has to be set first. Each value is guarded on its own, so two getters called
// in a row can straddle an update.
class BaseAdsMediation : public IAdsMediation, public std::enable_shared_from_this<BaseAdsMediation> {
public:
    using Parameter = Firebase::Parameter;
    using MainThreadWork = Common::NBLMainThreadDispatcher::Action;
    // Runs work on the main thread, later.
    using MainThreadPoster = std::function<void(MainThreadWork)>;

    // Used until an adapter sets a banner placement, so a banner report made before that still has
    // a non-empty placement.
    static constexpr const char* DEFAULT_BANNER_PLACEMENT = "default_banner";
    static constexpr const char* DEFAULT_MREC_PLACEMENT = "default_mrec";

    BaseAdsMediation();
    ~BaseAdsMediation() override = default;
    // An adapter is one identity with its own subscribers, lock and network state; it is shared by
    // pointer, never copied.
    BaseAdsMediation(const BaseAdsMediation&) = delete;
    BaseAdsMediation& operator=(const BaseAdsMediation&) = delete;

    // Events, in the contract's order.
    AdEvent<>& OnInterstitialClosed() { return _onInterstitialClosed; }
    // The accessors return the event itself, not a copy, so subscribing changes this adapter. The
    // reference is valid only while the adapter lives.
    AdEvent<>& OnInterstitialLoadFailed() { return _onInterstitialLoadFailed; }
    AdEvent<>& OnInterstitialDisplayFailed() { return _onInterstitialDisplayFailed; }
    // Passes on the name of the network that filled the ad; the rewarded load event does the same,
    // while the rewarded interstitial one carries no name.
    AdEvent<const std::string&>& OnInterstitialLoaded() { return _onInterstitialLoaded; }
    AdEvent<>& OnRewardedClosed() { return _onRewardedClosed; }
    AdEvent<>& OnRewardedDisplayFailed() { return _onRewardedDisplayFailed; }
    AdEvent<const std::string&>& OnRewardedLoaded() { return _onRewardedLoaded; }
    AdEvent<>& OnRewardedLoadFailed() { return _onRewardedLoadFailed; }
    // The accessor and the member behind it are spelled differently; both mean the same event.
    AdEvent<>& OnRewardedSuccess() { return _onRewarededSuccess; }
    AdEvent<>& OnRewardedInterstitialClosed() { return _onRewardedInterstitialClosed; }
    AdEvent<>& OnRewardedInterstitialDisplayFailed() { return _onRewardedInterstitialDisplayFailed; }
    AdEvent<>& OnRewardedInterstitialLoadFailed() { return _onRewardedInterstitialLoadFailed; }
    AdEvent<>& OnRewardedInterstitialLoaded() { return _onRewardedInterstitialLoaded; }
    AdEvent<>& OnRewardedInterstitialSuccess() { return _onRewardedInterstitialSuccess; }
    AdEvent<>& OnBannerLoaded() { return _onBannerLoaded; }
    AdEvent<>& OnBannerLoadFailed() { return _onBannerLoadFailed; }
    AdEvent<>& OnMrecLoaded() { return _onMrecLoaded; }
    AdEvent<>& OnMrecLoadFailed() { return _onMrecLoadFailed; }
    AdEvent<>& OnAoaLoaded() { return _onAoaLoaded; }
    AdEvent<>& OnAoaLoadFailed() { return _onAoaLoadFailed; }
    AdEvent<>& OnAoaClosed() { return _onAoaClosed; }
    AdEvent<>& OnAoaDisplayFailed() { return _onAoaDisplayFailed; }

    BannerPosition CurrentBannerPosition() const { return _currentBannerPosition.load(); }
    BannerPosition CurrentMrecPosition() const { return _currentMrecPosition.load(); }
    // Zero until the adapter sets a height, unlike the MREC height, which starts from the screen
    // density.
    float BannerHeightInPixels() const { return _bannerHeightInPixels.load(); }
    float MrecHeightInPixels() const { return _mrecHeightInPixels.load(); }
    // Returns a copy made under the lock, as the other text getters do, so the caller may keep it
    // while a network thread changes the original.
    std::string LoadedInterstitialNetworkName() const;
    std::string LoadedRewardedNetworkName() const;
    // Empty until an adapter sets it; of the placements, only banner and MREC start with a
    // default.
    std::string CurrentAoaPlacement() const;
    std::string CurrentBannerPlacement() const;
    std::string CurrentMrecPlacement() const;
    std::string CurrentInterPlacement() const;
    std::string CurrentRewardedPlacement() const;
    std::string CurrentRewardedInterPlacement() const;

    // Operations beyond the interface, in the contract's slot order.
    virtual bool IsRewardedInterstitialAvailable() const = 0;
    // Becomes the "ad_platform" value in the show-success reports, so a changed string changes how
    // the reports are grouped.
    virtual std::string AdPlatform() const = 0;
    // Does nothing by default, as does its resume counterpart, so an adapter overrides them only
    // if it has a refresh to control. A caller cannot tell from the call whether refreshing really
    // stopped.
    virtual void PauseBannerAutoRefresh() {}
    virtual void ResumeBannerAutoRefresh() {}
    using IAdsMediation::ShowBanner;
    // Declaring this overload would hide the ShowBanner inherited from IAdsMediation; the
    // using-declaration above keeps both callable. A derived class that overrides just one of them
    // hides the other again for calls made through its own type.
    virtual void ShowBanner(BannerPosition position, bool needReload) = 0;
    virtual void DestroyBanner() = 0;
    virtual void InitRewardedInterstitialAds() = 0;
    virtual void LoadRewardedInterstitial() = 0;
    virtual void ShowRewardedInterstitial(const std::string& placement) = 0;
    virtual void ShowMrec(BannerPosition position) = 0;
    virtual void HideMrec() = 0;

    // Show-success reports: "ad_platform" and the placement of the format.
    void LogBannerShowSuccessEvent();
    void LogCollapsibleBannerShowSuccessEvent();
    void LogMrecShowSuccessEvent();
    void LogInterShowSuccessEvent();
    void LogRewardedShowSuccessEvent();
    void LogRewardedInterShowSuccessEvent();
    void LogAoaShowSuccessEvent();
    // Exactly "ad_platform" = AdPlatform(), then "placement".
    std::vector<Parameter> GatherAdShowParameters(const std::string& placement) const;

    // How the adapter reaches the main thread; the mediation controller gives one that stops with
    // it. Without one, the main-thread dispatcher is used, which must exist by then.
    void SetMainThreadPoster(MainThreadPoster poster);

protected:
    // These operations are protected so that only the adapter's own side can report an event. They
    // neither switch threads nor take _textLock: the event is invoked on the thread that calls, so
    // subscribers must expect a network's thread.
    void InvokeOnInterstitialClosed() { InvokeEvent(_onInterstitialClosed); }
    void InvokeOnInterstitialLoadFailed() { InvokeEvent(_onInterstitialLoadFailed); }
    void InvokeOnInterstitialDisplayFailed() { InvokeEvent(_onInterstitialDisplayFailed); }
    // Does not store the name. For LoadedInterstitialNetworkName() to agree with the event, the
    // adapter has to call SetLoadedInterstitialNetworkName first, since a subscriber may read the
    // getter at once.
    void InvokeOnInterstitialLoaded(const std::string& networkName) {
        InvokeEvent(_onInterstitialLoaded, networkName);
    }
    void InvokeOnRewardedClosed() { InvokeEvent(_onRewardedClosed); }
    void InvokeOnRewardedDisplayFailed() { InvokeEvent(_onRewardedDisplayFailed); }
    // As with interstitials, the name is passed on but not stored; SetLoadedRewardedNetworkName is
    // a separate call.
    void InvokeOnRewardedLoaded(const std::string& networkName) {
        InvokeEvent(_onRewardedLoaded, networkName);
    }
    void InvokeOnRewardedLoadFailed() { InvokeEvent(_onRewardedLoadFailed); }
    // Reports the earned reward and nothing else; the close is an event of its own, which the
    // adapter must raise separately.
    void InvokeOnRewardedSuccess() { InvokeEvent(_onRewarededSuccess); }
    void InvokeOnRewardedInterstitialClosed() { InvokeEvent(_onRewardedInterstitialClosed); }
    void InvokeOnRewardedInterstitialDisplayFailed() { InvokeEvent(_onRewardedInterstitialDisplayFailed); }
    void InvokeOnRewardedInterstitialLoadFailed() { InvokeEvent(_onRewardedInterstitialLoadFailed); }
    void InvokeOnRewardedInterstitialLoaded() { InvokeEvent(_onRewardedInterstitialLoaded); }
    void InvokeOnRewardedInterstitialSuccess() { InvokeEvent(_onRewardedInterstitialSuccess); }
    void InvokeOnBannerLoaded() { InvokeEvent(_onBannerLoaded); }
    void InvokeOnBannerLoadFailed() { InvokeEvent(_onBannerLoadFailed); }
    void InvokeOnMrecLoaded() { InvokeEvent(_onMrecLoaded); }
    void InvokeOnMrecLoadFailed() { InvokeEvent(_onMrecLoadFailed); }
    void InvokeOnAoaLoaded() { InvokeEvent(_onAoaLoaded); }
    void InvokeOnAoaLoadFailed() { InvokeEvent(_onAoaLoadFailed); }
    void InvokeOnAoaClosed() { InvokeEvent(_onAoaClosed); }
    void InvokeOnAoaDisplayFailed() { InvokeEvent(_onAoaDisplayFailed); }

    // Raises `event` only when it has subscribers.
    template <typename... Args, typename... Values>
    static void InvokeEvent(const AdEvent<Args...>& event, Values&&... values) {
        // The event's types and the values' types are deduced apart, so a value need not match
        // exactly: a string literal can serve an event that takes const std::string&. The values
        // are forwarded once, inside the branch.
        if (event.HasSubscribers()) event.Invoke(std::forward<Values>(values)...);
    }

    void SetCurrentBannerPosition(BannerPosition position) { _currentBannerPosition = position; }
    void SetCurrentMrecPosition(BannerPosition position) { _currentMrecPosition = position; }
    // The text setters take _textLock, whereas the position and height setters are plain atomic
    // stores. None of them raises an event, so a subscriber is not told of a change.
    void SetCurrentAoaPlacement(const std::string& placement);
    void SetCurrentBannerPlacement(const std::string& placement);
    void SetCurrentMrecPlacement(const std::string& placement);
    void SetCurrentInterPlacement(const std::string& placement);
    void SetCurrentRewardedPlacement(const std::string& placement);
    void SetCurrentRewardedInterPlacement(const std::string& placement);
    void SetBannerHeightInPixels(float pixels) { _bannerHeightInPixels = pixels; }
    void SetMrecHeightInPixels(float pixels) { _mrecHeightInPixels = pixels; }
    void SetLoadedInterstitialNetworkName(const std::string& name);
    void SetLoadedRewardedNetworkName(const std::string& name);

    // Work may run after the adapter has gone, so it should capture WeakSelf() and lock it rather
    // than capture this.
    void PostToMainThread(MainThreadWork work) const;
    // T must be the adapter's real class or a base of it, because the cast is not checked. The
    // object must already be owned by a shared_ptr: in a constructor shared_from_this() throws
    // std::bad_weak_ptr, so callbacks have to be wired up later.
    template <typename T>
    std::weak_ptr<T> WeakSelf() {
        // The strong pointer is a temporary that ends with the return, so the result does not
        // prolong the adapter's life.
        return std::static_pointer_cast<T>(shared_from_this());
    }

private:
    // Pass only fields guarded by _textLock, and never while holding it, since the mutex would
    // then be locked twice by one thread.
    std::string Read(const std::string& field) const;
    void Write(std::string& field, const std::string& value);

    AdEvent<> _onInterstitialClosed;
    std::atomic<BannerPosition> _currentBannerPosition{BannerPosition::Top};
    std::atomic<BannerPosition> _currentMrecPosition{BannerPosition::Top};
    // Guards the placements, the two network names and _poster. It is mutable because const
    // getters and PostToMainThread lock it too.
    mutable std::mutex _textLock;
    std::string _currentAoaPlacement;
    std::string _currentBannerPlacement = DEFAULT_BANNER_PLACEMENT;
    std::string _currentMrecPlacement = DEFAULT_MREC_PLACEMENT;
    std::string _currentInterPlacement;
    std::string _currentRewardedPlacement;
    std::string _currentRewardedInterPlacement;
    std::atomic<float> _bannerHeightInPixels{0};
    // Has no initializer here because the constructor computes it from the screen density.
    std::atomic<float> _mrecHeightInPixels;
    // Both network names are set by the constructor to the shared "no network" constant, so they
    // can be compared with it before the first load.
    std::string _loadedInterstitialNetworkName;
    std::string _loadedRewardedNetworkName;
    AdEvent<> _onInterstitialLoadFailed;
    AdEvent<> _onInterstitialDisplayFailed;
    AdEvent<const std::string&> _onInterstitialLoaded;
    AdEvent<> _onRewardedClosed;
    AdEvent<> _onRewardedDisplayFailed;
    AdEvent<const std::string&> _onRewardedLoaded;
    AdEvent<> _onRewardedLoadFailed;
    AdEvent<> _onRewarededSuccess;
    AdEvent<> _onRewardedInterstitialClosed;
    AdEvent<> _onRewardedInterstitialDisplayFailed;
    AdEvent<> _onRewardedInterstitialLoadFailed;
    AdEvent<> _onRewardedInterstitialLoaded;
    AdEvent<> _onRewardedInterstitialSuccess;
    AdEvent<> _onBannerLoaded;
    AdEvent<> _onBannerLoadFailed;
    AdEvent<> _onMrecLoaded;
    AdEvent<> _onMrecLoadFailed;
    AdEvent<> _onAoaLoaded;
    AdEvent<> _onAoaLoadFailed;
    AdEvent<> _onAoaClosed;
    AdEvent<> _onAoaDisplayFailed;
    // Shared, so posting from a network's thread copies a pointer rather than the poster.
    std::shared_ptr<const MainThreadPoster> _poster;
};

}  // namespace NimbrelFoundation::Ads
