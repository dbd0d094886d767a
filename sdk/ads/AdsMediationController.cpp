// Awaited waits and routines are named locals: g++ 12 destroys a temporary in a co_await operand
// twice when it owns heap memory.
#include "sdk/ads/AdsMediationController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/net/Reachability.h"
#include "platform/services/ConsentService.h"
#include "platform/services/MediationNetworkService.h"
#include "platform/services/ServiceClock.h"
#include "sdk/ads/AdmobAdsMediation.h"
#include "sdk/ads/IronSourceAdsMediation.h"
#include "sdk/ads/YandexAdMediation.h"
#include "sdk/services/FirebaseManager.h"
#include "sdk/services/NBLData.h"
#include "sdk/services/NBLMainThreadDispatcher.h"
#include "sdk/services/NDebug.h"
#include "sdk/services/NimbrelConstants.h"
#include "sdk/services/NimbrelSDK.h"

namespace NimbrelFoundation::Ads {

using Common::NDebug;
using Data::NBLData;

namespace {

// Any kind of connection counts as online; this checks the reported network state and does not
// test that a server answers.
bool Online() {
    return engine::Reachability::Current() != engine::NetworkReachability::NotReachable;
}

}  // namespace

// ---- access and set-up --------------------------------------------------------------------------

AdsMediationController* AdsMediationController::Instance() {
    if (auto* existing = s_instance.Get()) return existing;
    if (!engine::Engine::Exists()) return nullptr;
    engine::Engine& eng = engine::Engine::Current();
    if (auto* found = eng.FindObjectOfType<AdsMediationController>()) {
        // Caching a found controller before its Awake has run does no harm, because Awake accepts
        // an s_instance that already points to itself.
        s_instance = found;
        return found;
    }
    // The new controller is not stored here; Awake sets s_instance.
    engine::GameObject* object = eng.CreateGameObject(OBJECT_NAME);
    return object->AddComponent<AdsMediationController>();
}

// Awake reads the factory when it builds the adapters, so it must be set before the controller
// wakes. An empty factory selects the built-in adapters.
void AdsMediationController::SetAdapterFactory(AdapterFactory factory) {
    s_adapterFactory = std::move(factory);
}

void AdsMediationController::ResetForTests() {
    s_isFullScreenAdsShowing = false;
    s_lastFullscreenAdsShown = 0;
    s_adapterFactory = nullptr;
}

// Whole seconds, with the fraction cut off: 1999 ms gives 1. The load timestamps and the age
// checks use this unit, while the full-screen mark stays in milliseconds.
std::int64_t AdsMediationController::NowSeconds() {
    return engine::ServiceClock::NowMilliseconds() / 1000;
}

// While the mark is 0, as ResetForTests leaves it, the result is the whole clock reading and not a
// real interval.
std::int64_t AdsMediationController::MilisecondsFromLastFullscreenAdsShown() {
    return engine::ServiceClock::NowMilliseconds() - s_lastFullscreenAdsShown.load();
}

// The handlers for closed ads and failed displays call this, so the interval is counted from the
// end of an ad and not from its start. A failed display restarts it too.
void AdsMediationController::MarkFullscreenAdShown() {
    s_lastFullscreenAdsShown = engine::ServiceClock::NowMilliseconds();
}

// The delay doubles with each attempt: attempt 1 waits 2 s and attempt 3 waits 2^3 = 8 s, until
// MAX_RETRY_EXPONENT caps the growth. A negative attempt is raised to 0 and waits 1 s. Offline,
// the attempt number has no effect and the fixed delay applies.
float AdsMediationController::GetRetryDelayForCurrentAttempt(int attempt) {
    if (!Online()) return OFFLINE_RETRY_SECONDS;
    return std::pow(2.0f, static_cast<float>(std::clamp(attempt, 0, MAX_RETRY_EXPONENT)));
}

void AdsMediationController::Awake() {
    // One controller owns the networks; a second one would fight it for their reports.
    if (s_instance && s_instance.Get() != this) {
        NDebug::LogWarning("A second AdsMediationController was created; it removes itself");
        engine::Destroy(gameObject());
        return;
    }
    s_instance = this;
    mainThread = std::this_thread::get_id();
    // The link is shared with callbacks that may outlive the controller. They reach the controller
    // through link->owner, which OnDestroy clears under the mutex.
    _link = std::make_shared<Link>();
    _link->owner = this;
    _link->dispatcher = Common::NBLMainThreadDispatcher::Instance();

    Adapters adapters = s_adapterFactory ? s_adapterFactory()
                                         : Adapters{std::make_shared<IronSourceAdsMediation>(),
                                                    std::make_shared<AdmobAdsMediation>(),
                                                    std::make_shared<YandexAdMediation>()};
    // The adapters get this function to move their own work to the main thread. It holds the link
    // and not the controller, so a late call after OnDestroy finds a null owner and drops the
    // work.
    const BaseAdsMediation::MainThreadPoster poster = [link = _link](BaseAdsMediation::MainThreadWork work) {
        std::lock_guard lock(link->mutex);
        if (link->owner && link->dispatcher) link->dispatcher->Enqueue(std::move(work));
    };

    adsMediation = std::move(adapters.primary);
    // The poster is handed over before Init, so it is in place for anything that Init sets off.
    adsMediation->SetMainThreadPoster(poster);
    adsMediation->Init();
    _bannerHeightInPixels = adsMediation->BannerHeightInPixels();
    _mrecHeightInPixels = adsMediation->MrecHeightInPixels();
    Listen(adsMediation->OnInterstitialClosed(), &AdsMediationController::OnInterstitialClosed);
    Listen(adsMediation->OnInterstitialDisplayFailed(), &AdsMediationController::OnInterstitialDisplayFailed);
    Listen(adsMediation->OnInterstitialLoadFailed(), &AdsMediationController::OnInterstitialLoadFailed);
    Listen(adsMediation->OnInterstitialLoaded(), &AdsMediationController::OnInterstitialLoaded);
    Listen(adsMediation->OnRewardedClosed(), &AdsMediationController::OnRewardedClosed);
    Listen(adsMediation->OnRewardedDisplayFailed(), &AdsMediationController::OnRewardedDisplayFailed);
    Listen(adsMediation->OnRewardedLoaded(), &AdsMediationController::OnRewardedLoaded);
    Listen(adsMediation->OnRewardedLoadFailed(), &AdsMediationController::OnRewardedLoadFailed);
    Listen(adsMediation->OnRewardedSuccess(), &AdsMediationController::OnRewardedSuccess);
    Listen(adsMediation->OnBannerLoaded(), &AdsMediationController::OnBannerLoaded);
    Listen(adsMediation->OnBannerLoadFailed(), &AdsMediationController::OnBannerLoadFailed);
    // A closed app-open ad and one that failed to display share a handler, since both end the
    // request and call for a new load. The two other adapters are wired the same way.
    Listen(adsMediation->OnAoaClosed(), &AdsMediationController::OnAoaClosed);
    Listen(adsMediation->OnAoaDisplayFailed(), &AdsMediationController::OnAoaClosed);
    Listen(adsMediation->OnAoaLoaded(), &AdsMediationController::OnPrimaryAoaLoaded);
    Listen(adsMediation->OnAoaLoadFailed(), &AdsMediationController::OnPrimaryAoaLoadFailed);

    _admobMediation = std::move(adapters.backup);
    _admobMediation->SetMainThreadPoster(poster);
    // Heights are assigned directly here, without the change events. Later banner load reports go
    // through SetBannerHeightInPixels, which does raise one.
    _bannerHeightInPixels = _admobMediation->BannerHeightInPixels();
    _mrecHeightInPixels = _admobMediation->MrecHeightInPixels();
    _admobMediation->Init();
    Listen(_admobMediation->OnBannerLoaded(), &AdsMediationController::OnAdmobBannerLoaded);
    Listen(_admobMediation->OnBannerLoadFailed(), &AdsMediationController::OnAdmobBannerLoadFailed);
    Listen(_admobMediation->OnMrecLoaded(), &AdsMediationController::OnAdmobMrecLoaded);
    Listen(_admobMediation->OnRewardedInterstitialClosed(),
           &AdsMediationController::OnRewardedInterstitialClosed);
    Listen(_admobMediation->OnRewardedInterstitialDisplayFailed(),
           &AdsMediationController::OnRewardedInterstitialDisplayFailed);
    Listen(_admobMediation->OnRewardedInterstitialLoaded(),
           &AdsMediationController::OnRewardedInterstitialLoaded);
    Listen(_admobMediation->OnRewardedInterstitialLoadFailed(),
           &AdsMediationController::OnRewardedInterstitialLoadFailed);
    Listen(_admobMediation->OnRewardedInterstitialSuccess(),
           &AdsMediationController::OnRewardedInterstitialSuccess);
    Listen(_admobMediation->OnAoaLoaded(), &AdsMediationController::OnAdmobAoaLoaded);
    Listen(_admobMediation->OnAoaLoadFailed(), &AdsMediationController::OnAdmobAoaLoadFailed);
    Listen(_admobMediation->OnAoaDisplayFailed(), &AdsMediationController::OnAoaClosed);
    Listen(_admobMediation->OnAoaClosed(), &AdsMediationController::OnAoaClosed);
    Listen(_admobMediation->OnInterstitialLoadFailed(),
           &AdsMediationController::OnAdmobInterstitialLoadFailed);
    Listen(_admobMediation->OnInterstitialLoaded(), &AdsMediationController::OnAdmobInterstitialLoaded);
    Listen(_admobMediation->OnInterstitialClosed(), &AdsMediationController::OnAdmobInterstitialClosed);
    Listen(_admobMediation->OnInterstitialDisplayFailed(),
           &AdsMediationController::OnAdmobInterstitialDisplayFailed);
    Listen(_admobMediation->OnRewardedLoadFailed(), &AdsMediationController::OnAdmobRewardedLoadFailed);
    Listen(_admobMediation->OnRewardedLoaded(), &AdsMediationController::OnAdmobRewardedLoaded);
    // Both networks report a reward to the same handler, since only one rewarded request can be
    // pending and the network that served it does not matter.
    Listen(_admobMediation->OnRewardedSuccess(), &AdsMediationController::OnRewardedSuccess);
    Listen(_admobMediation->OnRewardedClosed(), &AdsMediationController::OnAdmobRewardedClosed);
    Listen(_admobMediation->OnRewardedDisplayFailed(), &AdsMediationController::OnAdmobRewardedDisplayFailed);

    _yandexMediation = std::move(adapters.yandex);
    _yandexMediation->SetMainThreadPoster(poster);
    _yandexMediation->Init();
    Listen(_yandexMediation->OnAoaLoaded(), &AdsMediationController::OnYandexAoaLoaded);
    Listen(_yandexMediation->OnAoaLoadFailed(), &AdsMediationController::OnYandexAoaLoadFailed);
    Listen(_yandexMediation->OnAoaClosed(), &AdsMediationController::OnAoaClosed);
    Listen(_yandexMediation->OnAoaDisplayFailed(), &AdsMediationController::OnAoaClosed);

    engine::DontDestroyOnLoad(gameObject());
}

// Connects an adapter event to a member function. Args is deduced from both parameters, so a
// handler whose signature differs from the event's does not compile.
template <typename... Args>
void AdsMediationController::Listen(AdEvent<Args...>& event,
                                    void (AdsMediationController::*handler)(Args...)) {
    const auto id = event.Subscribe([link = _link, handler](Args... args) {
        // The mutex is held while the handler runs, so OnDestroy on another thread waits for it to
        // end. Handlers that call OnMainThread off the main thread lock the same mutex again, so
        // its type must allow relocking by the same thread.
        std::lock_guard lock(link->mutex);
        if (link->owner) (link->owner->*handler)(args...);
    });
    // The event is captured by reference, so the adapter that owns it must stay alive until
    // OnDestroy has run these functions.
    _unsubscribe.emplace_back([&event, id] { event.Unsubscribe(id); });
}

void AdsMediationController::Start() {
    if (!adsMediation) return;  // a duplicate on its way out
    mainThread = std::this_thread::get_id();
    // The handle is kept so that OnDestroy can stop this endless routine.
    _adAvailableCheckCoroutine = StartCoroutine(AdAvailableCheck());
}

// The owner is cleared before unsubscribing, so a report that arrives in between finds no
// controller to call. A duplicate that Awake turned away has no link and skips that step.
void AdsMediationController::OnDestroy() {
    if (_link) {
        std::lock_guard lock(_link->mutex);
        _link->owner = nullptr;
        _link->dispatcher = nullptr;
    }
    for (const auto& unsubscribe : _unsubscribe) unsubscribe();
    _unsubscribe.clear();
    StopCoroutine(_adAvailableCheckCoroutine);
    // A duplicate must not clear the reference to the controller that stays in charge.
    if (s_instance.Get() == this) s_instance.Reset();
}

// On the main thread the work runs at once, before this call returns; from any other thread it is
// queued and runs later. Callers therefore can't count on the work being finished when the next
// line runs.
void AdsMediationController::OnMainThread(Work work) {
    if (std::this_thread::get_id() == mainThread) {
        work(*this);
        return;
    }
    std::lock_guard lock(_link->mutex);
    if (!_link->owner || !_link->dispatcher) return;
    // Looked up again on the main thread: the controller may be gone by then.
    engine::Ref<AdsMediationController> self(this);
    _link->dispatcher->Enqueue([self, work = std::move(work)] {
        if (auto* controller = self.Get()) work(*controller);
    });
}

// Banner refresh of the backup network is halted while the app is in the background and taken up
// again on return.
void AdsMediationController::OnApplicationPause(bool paused) {
    engine::MediationNetworkService::Instance().OnApplicationPause(paused);
    if (paused)
        _admobMediation->PauseBannerAutoRefresh();
    else
        _admobMediation->ResumeBannerAutoRefresh();
}

// ---- consent ------------------------------------------------------------------------------------

void AdsMediationController::StartConsentProgress(std::function<void()> onConsentFinished) {
    _onConsentFinished = std::move(onConsentFinished);
    if (NBLData::PopupConsentShowed() || !NBLData::EligibleToShowAds()) {
        ConsentFinished();
        return;
    }
    engine::Ref<AdsMediationController> self(this);
    engine::ConsentService::RequestConsentInfoUpdate(
        false, [self](const std::optional<engine::ConsentError>& error) {
            // The controller is looked up again in each callback, since it may have been destroyed
            // while the request or the form was open. In that case the callback is not run.
            AdsMediationController* controller = self.Get();
            if (!controller) return;
            if (error) {
                NDebug::LogError(NDebug::Format("Consent information update failed: {0} ({1})",
                                                error->message, error->code));
                controller->ConsentFinished();
                return;
            }
            engine::ConsentService::LoadAndShowConsentFormIfRequired(
                [self](const std::optional<engine::ConsentError>& formError) {
                    AdsMediationController* c = self.Get();
                    if (!c) return;
                    if (formError) {
                        NDebug::LogError(NDebug::Format("Consent form failed: {0} ({1})", formError->message,
                                                        formError->code));
                    } else {
                        // The flag is stored only when the form step ends without an error. After
                        // a failure it stays unset, so a later call asks again.
                        c->OnMainThread(
                            [](AdsMediationController&) { NBLData::SetPopupConsentShowed(true); });
                    }
                    c->ConsentFinished();
                });
        });
}

void AdsMediationController::ConsentFinished() {
    // The member is emptied before the callback runs, so a second end finds nothing to call and
    // the callback may itself start a new consent run.
    if (auto finished = std::exchange(_onConsentFinished, nullptr)) finished();
}

// ---- start-up routines --------------------------------------------------------------------------

engine::Routine AdsMediationController::WaitForRuntimeData() {
    float waited = 0;
    while (!NimbrelSDK::IsRuntimeApiLoaded() && waited < SDK_WAIT_SECONDS) {
        co_await engine::NextFrame{};
        waited += engine::Time::deltaTime();
    }
}

engine::Routine AdsMediationController::InitInterstitialRoutine() {
    engine::Routine wait = WaitForRuntimeData();
    co_await std::move(wait);
    // The flag is read after the wait, so a value that arrives with the runtime data is still
    // taken into account. The backup loads at once, while the primary's first load is delayed
    // below.
    if (NBLData::AdmobBackupEnabled()) {
        _admobMediation->InitInterstitial();
        _admobMediation->LoadInterstitial();
    }
    adsMediation->InitInterstitial();
    // RetryAfter serves as a plain delay here; no attempt is counted.
    StartCoroutine(RetryAfter(FIRST_LOAD_DELAY_SECONDS, &AdsMediationController::LoadInterstitial));
}

// Follows the same steps as InitInterstitialRoutine: wait, start and load the backup if enabled,
// then start the primary and load it after a delay.
engine::Routine AdsMediationController::InitRewardedRoutine() {
    engine::Routine wait = WaitForRuntimeData();
    co_await std::move(wait);
    if (NBLData::AdmobBackupEnabled()) {
        _admobMediation->InitRewardedAds();
        _admobMediation->LoadRewardedAds();
    }
    adsMediation->InitRewardedAds();
    StartCoroutine(RetryAfter(FIRST_LOAD_DELAY_SECONDS, &AdsMediationController::LoadRewardedAds));
}

engine::Routine AdsMediationController::InitAoaRoutine() {
    engine::Routine wait = WaitForRuntimeData();
    co_await std::move(wait);
    // The three networks are prepared whatever the flags say; LoadAoa checks the flags when it
    // decides which of them to ask for an ad.
    adsMediation->InitAoa();
    _admobMediation->InitAoa();
    _yandexMediation->InitAoa();
    StartCoroutine(WaitForRemoteConfigThenLoadAoa());
}

engine::Routine AdsMediationController::WaitForRemoteConfigThenLoadAoa() {
    float waited = 0;
    for (;;) {
        // The check comes before the first wait, so a config that is already there leads to a load
        // without losing a frame. After the time limit the load goes ahead without it.
        if (Firebase::FirebaseManager::Instance().IsRemoteConfigFetched()) break;
        waited += engine::Time::deltaTime();
        if (waited > REMOTE_CONFIG_WAIT_SECONDS) break;
        co_await engine::NextFrame{};
    }
    LoadAoa();
}

// Takes the load method as a member pointer, so one routine serves the different ad types. The
// wait runs on real time, so a paused or slowed game does not stretch it.
engine::Routine AdsMediationController::RetryAfter(float seconds, void (AdsMediationController::*load)()) {
    const engine::WaitForSecondsRealtime wait{seconds};
    co_await wait;
    (this->*load)();
}

// Load failures may be reported on a network thread, but the coroutine is started on the main
// thread. The attempt is copied at the time of the failure, while the online check is made when
// the work runs.
void AdsMediationController::StartRetry(int attempt, void (AdsMediationController::*load)()) {
    OnMainThread([attempt, load](AdsMediationController& c) {
        c.StartCoroutine(c.RetryAfter(GetRetryDelayForCurrentAttempt(attempt), load));
    });
}

void AdsMediationController::InitInterstitial() {
    StartCoroutine(InitInterstitialRoutine());
}

void AdsMediationController::InitRewardedAds() {
    StartCoroutine(InitRewardedRoutine());
}

// Unlike the other set-up methods this one does not wait for the runtime data: the primary network
// is started and asked for an ad at once.
void AdsMediationController::InitRewardedInterstitialAds() {
    adsMediation->InitRewardedInterstitialAds();
    adsMediation->LoadRewardedInterstitial();
}

void AdsMediationController::InitAoa() {
    StartCoroutine(InitAoaRoutine());
}

// A watchdog that wakes every WATCHDOG_SECONDS. It asks the primary network again when the last
// request is old, no ad is ready and no request is marked as running. It looks at the two ad types
// separately.
engine::Routine AdsMediationController::AdAvailableCheck() {
    const engine::WaitForSecondsRealtime first{WATCHDOG_SECONDS};
    co_await first;
    for (;;) {
        const std::int64_t now = NowSeconds();
        const std::int64_t lastInterstitial = _lastLoadInterstitialTimestamp.load();
        // A timestamp of 0 means that no load was ever asked for, so the watchdog does not start
        // loading before set-up has. The absolute difference makes a clock that was set back count
        // as elapsed time too.
        if (lastInterstitial != 0 && std::llabs(now - lastInterstitial) >= STALLED_LOAD_SECONDS &&
            !adsMediation->IsInterstitialAvailable() && !_interstitialLoading)
            LoadInterstitial();
        const std::int64_t lastRewarded = _lastLoadRewardedTimestamp.load();
        if (lastRewarded != 0 && std::llabs(now - lastRewarded) >= STALLED_LOAD_SECONDS &&
            !adsMediation->IsRewardedAdsAvailable() && !_rewardedLoading)
            LoadRewardedAds();
        const engine::WaitForSecondsRealtime again{WATCHDOG_SECONDS};
        co_await again;
    }
}

// ---- availability -------------------------------------------------------------------------------

bool AdsMediationController::IsInterstitialAvailable() const {
    return _admobMediation->IsInterstitialAvailable() || adsMediation->IsInterstitialAvailable();
}

bool AdsMediationController::IsRewardedAvailable() const {
    return _admobMediation->IsRewardedAdsAvailable() || adsMediation->IsRewardedAdsAvailable();
}

bool AdsMediationController::IsRewardedInterstitialAvailable() const {
    return adsMediation->IsRewardedInterstitialAvailable();
}

// Each adapter is asked before the answers are combined, so a yes from the first does not skip the
// others.
bool AdsMediationController::IsAoaAvailable() const {
    const bool primary = adsMediation->IsAoaAvailable();
    const bool backup = _admobMediation->IsAoaAvailable();
    const bool yandex = _yandexMediation->IsAoaAvailable();
    return primary || backup || yandex;
}

// Checks the backup first, as ShowInterstitial does, so the name belongs to the network that would
// show the ad. With no ad ready, the primary's answer is returned.
std::string AdsMediationController::LoadedInterstitialNetwork() const {
    return _admobMediation->IsInterstitialAvailable() ? _admobMediation->LoadedInterstitialNetworkName()
                                                      : adsMediation->LoadedInterstitialNetworkName();
}

std::string AdsMediationController::LoadedRewardedNetwork() const {
    return _admobMediation->IsRewardedAdsAvailable() ? _admobMediation->LoadedRewardedNetworkName()
                                                     : adsMediation->LoadedRewardedNetworkName();
}

// Returns a copy made under the lock, because load reports may change the string from another
// thread. The name is that of the network whose load report came last.
std::string AdsMediationController::LoadedAoaNetwork() const {
    std::lock_guard lock(_aoaNetworkLock);
    return _loadedAoaNetwork;
}

// ---- interstitials ------------------------------------------------------------------------------

void AdsMediationController::LoadInterstitial() {
    _interstitialLoading = true;
    _lastLoadInterstitialTimestamp = NowSeconds();
    adsMediation->LoadInterstitial();
}

void AdsMediationController::LoadAdmobInterstitial() {
    OnMainThread([](AdsMediationController& c) { c._admobMediation->LoadInterstitial(); });
}

// Prefers the backup when it has an ad ready and otherwise turns to the primary, even if that has
// none. The request stays pending until a report of a closed ad or a failed display ends it.
void AdsMediationController::ShowInterstitial(const std::string& placement,
                                              std::function<void(bool)> onFinished) {
    // One full-screen request at a time: a second one would take the first one's completion.
    if (s_isFullScreenAdsShowing || onIntersititalFinished) {
        NDebug::LogWarning("An interstitial was asked for while another full-screen ad is under way");
        if (onFinished) onFinished(false);
        return;
    }
    onIntersititalFinished = onFinished ? std::move(onFinished) : [](bool) {};
    if (IsInterstitialAvailable()) s_isFullScreenAdsShowing = true;
    if (_admobMediation->IsInterstitialAvailable())
        _admobMediation->ShowInterstitial(placement);
    else
        adsMediation->ShowInterstitial(placement);
}

// The callback is taken out before it runs, so it may ask for the next interstitial without being
// refused, and a second report for the same ad calls nothing.
void AdsMediationController::FinishInterstitial(bool success) {
    if (auto finished = std::exchange(onIntersititalFinished, nullptr)) finished(success);
}

void AdsMediationController::OnInterstitialLoaded(const std::string&) {
    _interstitialLoading = false;
    interstitialRetryAttempt = 0;
}

// The counter is raised first, so the first failure counts as attempt 1 and waits 2 s when online,
// the next one 4 s. A successful load sets it back to 0.
void AdsMediationController::OnInterstitialLoadFailed() {
    _interstitialLoading = false;
    StartRetry(++interstitialRetryAttempt, &AdsMediationController::LoadInterstitial);
}

// The showing flag is cleared on the reporting thread, before the callback can run, so the
// callback can show another ad. The next ad is requested at once to keep one in stock.
void AdsMediationController::OnInterstitialClosed() {
    MarkFullscreenAdShown();
    s_isFullScreenAdsShowing = false;
    OnMainThread([](AdsMediationController& c) { c.FinishInterstitial(true); });
    LoadInterstitial();
}

void AdsMediationController::OnInterstitialDisplayFailed() {
    MarkFullscreenAdShown();
    s_isFullScreenAdsShowing = false;
    OnMainThread([](AdsMediationController& c) { c.FinishInterstitial(false); });
    LoadInterstitial();
}

void AdsMediationController::OnAdmobInterstitialLoaded(const std::string&) {
    _admobInterstitialRetryAttempt = 0;
}

// The counter and the enabled flag are handled on the main thread. If the backup has been switched
// off meanwhile, no retry is started and the chain of attempts ends here.
void AdsMediationController::OnAdmobInterstitialLoadFailed() {
    OnMainThread([](AdsMediationController& c) {
        if (!NBLData::AdmobBackupEnabled()) return;
        const int attempt = ++c._admobInterstitialRetryAttempt;
        c.StartCoroutine(c.RetryAfter(GetRetryDelayForCurrentAttempt(attempt),
                                      &AdsMediationController::LoadAdmobInterstitial));
    });
}

void AdsMediationController::OnAdmobInterstitialClosed() {
    MarkFullscreenAdShown();
    s_isFullScreenAdsShowing = false;
    // The callback runs before the new load, and the backup is refilled only while it is still
    // enabled.
    OnMainThread([](AdsMediationController& c) {
        c.FinishInterstitial(true);
        if (NBLData::AdmobBackupEnabled()) c.LoadAdmobInterstitial();
    });
}

void AdsMediationController::OnAdmobInterstitialDisplayFailed() {
    MarkFullscreenAdShown();
    s_isFullScreenAdsShowing = false;
    OnMainThread([](AdsMediationController& c) {
        c.FinishInterstitial(false);
        if (NBLData::AdmobBackupEnabled()) c.LoadAdmobInterstitial();
    });
}

// ---- rewarded videos ----------------------------------------------------------------------------

void AdsMediationController::LoadRewardedAds() {
    _rewardedLoading = true;
    _lastLoadRewardedTimestamp = NowSeconds();
    adsMediation->LoadRewardedAds();
}

void AdsMediationController::LoadAdmobRewarded() {
    OnMainThread([](AdsMediationController& c) { c._admobMediation->LoadRewardedAds(); });
}

// A request ends through one of two callbacks: onShowFailed if it is refused or the ad can't be
// displayed, onFinished with the reward result once the ad has closed.
void AdsMediationController::ShowRewardedAds(const std::string& placement, std::function<void()> onShowFailed,
                                             std::function<void(bool)> onFinished) {
    // _rewardedClosing covers the frame between a close and its result, when the callbacks are
    // already gone. A new request in that frame would reset gotRewarded and cost the user the
    // reward of the ad just watched.
    if (s_isFullScreenAdsShowing || onRewardedFinished || onRewardedShowFailed || _rewardedClosing) {
        NDebug::LogWarning("A rewarded video was asked for while another full-screen ad is under way");
        if (onShowFailed) onShowFailed();
        return;
    }
    gotRewarded = false;
    onRewardedShowFailed = onShowFailed ? std::move(onShowFailed) : [] {};
    onRewardedFinished = onFinished ? std::move(onFinished) : [](bool) {};
    if (IsRewardedAvailable()) s_isFullScreenAdsShowing = true;
    if (_admobMediation->IsRewardedAdsAvailable())
        _admobMediation->ShowRewardedAds(placement);
    else
        adsMediation->ShowRewardedAds(placement);
}

void AdsMediationController::CloseRewarded() {
    // The first report of the ad decides: a later display failure or close finds nothing to end.
    if (!onRewardedFinished) return;
    // The failure callback is dropped at the close, so a display failure reported later has
    // nothing left to call.
    onRewardedShowFailed = nullptr;
    _rewardedClosing = true;
    StartCoroutine(RewardedClosing(std::exchange(onRewardedFinished, nullptr)));
}

// Waits one frame before reading the result, so a reward report that arrives shortly after the
// close still counts.
engine::Routine AdsMediationController::RewardedClosing(std::function<void(bool)> finished) {
    co_await engine::NextFrame{};
    s_isFullScreenAdsShowing = false;
    // Cleared before the callback runs, so the callback may ask for another video straight away.
    _rewardedClosing = false;
    // Reads and clears the reward in one step, so it can't be paid out twice or carried over to
    // the next ad.
    const bool rewarded = gotRewarded.exchange(false);
    if (finished) finished(rewarded);
}

// Drops the result callback first, so a failed display reports through onShowFailed alone. After a
// close both are empty and this does nothing.
void AdsMediationController::FinishRewardedShowFailed() {
    onRewardedFinished = nullptr;
    if (auto failed = std::exchange(onRewardedShowFailed, nullptr)) failed();
}

void AdsMediationController::OnRewardedLoaded(const std::string&) {
    _rewardedLoading = false;
    rewardedRetryAttempt = 0;
    // Listeners are told on the main thread, whichever thread the load report came from.
    OnMainThread([](AdsMediationController& c) { c.OnRewarededReady.Invoke(true); });
}

void AdsMediationController::OnRewardedLoadFailed() {
    _rewardedLoading = false;
    StartRetry(++rewardedRetryAttempt, &AdsMediationController::LoadRewardedAds);
}

// Only records the reward. The caller hears of it when the ad closes, through RewardedClosing.
void AdsMediationController::OnRewardedSuccess() {
    gotRewarded = true;
}

// The result is not delivered here: CloseRewarded starts the routine that hands it over a frame
// later, while the next load is requested right away.
void AdsMediationController::OnRewardedClosed() {
    MarkFullscreenAdShown();
    s_isFullScreenAdsShowing = false;
    OnMainThread([](AdsMediationController& c) { c.CloseRewarded(); });
    LoadRewardedAds();
}

void AdsMediationController::OnRewardedDisplayFailed() {
    MarkFullscreenAdShown();
    s_isFullScreenAdsShowing = false;
    OnMainThread([](AdsMediationController& c) { c.FinishRewardedShowFailed(); });
    LoadRewardedAds();
}

void AdsMediationController::OnAdmobRewardedLoaded(const std::string&) {
    _admobRewardedRetryAttempt = 0;
}

// Works like the backup interstitial's failure handler, with a counter of its own, so trouble with
// one ad type does not lengthen the delays of the other.
void AdsMediationController::OnAdmobRewardedLoadFailed() {
    OnMainThread([](AdsMediationController& c) {
        if (!NBLData::AdmobBackupEnabled()) return;
        const int attempt = ++c._admobRewardedRetryAttempt;
        c.StartCoroutine(c.RetryAfter(GetRetryDelayForCurrentAttempt(attempt),
                                      &AdsMediationController::LoadAdmobRewarded));
    });
}

void AdsMediationController::OnAdmobRewardedClosed() {
    MarkFullscreenAdShown();
    s_isFullScreenAdsShowing = false;
    OnMainThread([](AdsMediationController& c) {
        c.CloseRewarded();
        if (NBLData::AdmobBackupEnabled()) c.LoadAdmobRewarded();
    });
}

void AdsMediationController::OnAdmobRewardedDisplayFailed() {
    MarkFullscreenAdShown();
    s_isFullScreenAdsShowing = false;
    OnMainThread([](AdsMediationController& c) {
        c.FinishRewardedShowFailed();
        if (NBLData::AdmobBackupEnabled()) c.LoadAdmobRewarded();
    });
}

// ---- rewarded interstitials ---------------------------------------------------------------------

void AdsMediationController::LoadRewardedInterstitialAds() {
    adsMediation->LoadRewardedInterstitial();
}

// Uses the primary network alone and shares gotRewarded with the rewarded videos. That is why the
// flag is cleared before each show.
void AdsMediationController::ShowRewardedInterstitial(const std::string& placement,
                                                      std::function<void()> onShowFailed,
                                                      std::function<void(bool)> onFinished) {
    if (s_isFullScreenAdsShowing || onRewardedInterstitialFinished || onRewardedInterstitialShowFailed) {
        if (onShowFailed) onShowFailed();
        return;
    }
    gotRewarded = false;
    onRewardedInterstitialShowFailed = onShowFailed ? std::move(onShowFailed) : [] {};
    onRewardedInterstitialFinished = onFinished ? std::move(onFinished) : [](bool) {};
    if (adsMediation->IsRewardedInterstitialAvailable()) s_isFullScreenAdsShowing = true;
    adsMediation->ShowRewardedInterstitial(placement);
}

engine::Routine AdsMediationController::RewardedInterstitialClosing(std::function<void(bool)> finished) {
    co_await engine::NextFrame{};
    s_isFullScreenAdsShowing = false;
    const bool rewarded = gotRewarded.exchange(false);
    if (finished) finished(rewarded);
}

void AdsMediationController::OnRewardedInterstitialLoaded() {
    rewardedInterstitialRetryAttempt = 0;
}

void AdsMediationController::OnRewardedInterstitialLoadFailed() {
    StartRetry(++rewardedInterstitialRetryAttempt, &AdsMediationController::LoadRewardedInterstitialAds);
}

void AdsMediationController::OnRewardedInterstitialSuccess() {
    gotRewarded = true;
}

// The showing flag is left as it is here and cleared a frame later in RewardedInterstitialClosing.
// While it is set, a new rewarded request is refused and can't reset gotRewarded before the result
// is read.
void AdsMediationController::OnRewardedInterstitialClosed() {
    MarkFullscreenAdShown();
    adsMediation->LoadRewardedInterstitial();
    OnMainThread([](AdsMediationController& c) {
        // A second close report finds the callback already taken and starts no second routine.
        if (!c.onRewardedInterstitialFinished) return;
        c.onRewardedInterstitialShowFailed = nullptr;
        c.StartCoroutine(
            c.RewardedInterstitialClosing(std::exchange(c.onRewardedInterstitialFinished, nullptr)));
    });
}

void AdsMediationController::OnRewardedInterstitialDisplayFailed() {
    MarkFullscreenAdShown();
    s_isFullScreenAdsShowing = false;
    OnMainThread([](AdsMediationController& c) {
        // Both callbacks are emptied before the failure is reported, so the caller may ask again
        // from inside its callback.
        c.onRewardedInterstitialFinished = nullptr;
        if (auto failed = std::exchange(c.onRewardedInterstitialShowFailed, nullptr)) failed();
    });
}

// ---- app-open ads -------------------------------------------------------------------------------

void AdsMediationController::LoadAoa() {
    adsMediation->LoadAoa();
    if (NBLData::AdmobAoaEnabled() && !_admobMediation->IsAoaAvailable()) _admobMediation->LoadAoa();
    if (NBLData::YandexAoaEnabled() && !_yandexMediation->IsAoaAvailable()) _yandexMediation->LoadAoa();
}

// Offers the request to the primary, the backup and Yandex in that order, and the first with an ad
// ready shows it. The request stays pending until OnAoaClosed ends it.
void AdsMediationController::ShowAoa(const std::string& placement, std::function<void()> onFinished) {
    if (_onAoaFinished) {
        NDebug::LogWarning("An app-open ad was asked for while another is under way");
        if (onFinished) onFinished();
        return;
    }
    _onAoaFinished = onFinished ? std::move(onFinished) : [] {};
    for (BaseAdsMediation* adapter : {adsMediation.get(), _admobMediation.get(), _yandexMediation.get()}) {
        if (adapter->IsAoaAvailable()) {
            adapter->ShowAoa(placement);
            return;
        }
    }
    // Nothing to show: the request still ends, so the caller's flow goes on.
    FinishAoa();
}

// Empties the member before the callback runs, so the callback can ask for a new app-open ad.
void AdsMediationController::FinishAoa() {
    if (auto finished = std::exchange(_onAoaFinished, nullptr)) finished();
}

// The attempt counter is shared by the three networks, so a load by any one of them shortens the
// next delay for all. The lock protects the name, which LoadedAoaNetwork may be reading on another
// thread.
void AdsMediationController::OnPrimaryAoaLoaded() {
    _aoaRetryAttempt = 0;
    std::lock_guard lock(_aoaNetworkLock);
    _loadedAoaNetwork = adsMediation->AdPlatform();
}

void AdsMediationController::OnAdmobAoaLoaded() {
    _aoaRetryAttempt = 0;
    std::lock_guard lock(_aoaNetworkLock);
    _loadedAoaNetwork = NimbrelConstants::AD_NETWORK_NAME_ADMOB;
}

void AdsMediationController::OnYandexAoaLoaded() {
    _aoaRetryAttempt = 0;
    std::lock_guard lock(_aoaNetworkLock);
    _loadedAoaNetwork = YandexAdMediation::PLATFORM;
}

// The delay comes from the shared counter. Three failures without a load in between bring it to 3,
// which means 2^3 = 8 s when online and below the cap.
engine::Routine AdsMediationController::RetryAoa() {
    const engine::WaitForSecondsRealtime wait{GetRetryDelayForCurrentAttempt(_aoaRetryAttempt)};
    co_await wait;
    LoadAoa();
}

void AdsMediationController::OnPrimaryAoaLoadFailed() {
    ++_aoaRetryAttempt;
    OnMainThread([](AdsMediationController& c) { c.StartCoroutine(c.RetryAoa()); });
}

// A network that is switched off neither raises the shared counter nor starts a retry. The Yandex
// handler follows the same rule.
void AdsMediationController::OnAdmobAoaLoadFailed() {
    OnMainThread([](AdsMediationController& c) {
        if (!NBLData::AdmobAoaEnabled()) return;
        ++c._aoaRetryAttempt;
        c.StartCoroutine(c.RetryAoa());
    });
}

void AdsMediationController::OnYandexAoaLoadFailed() {
    OnMainThread([](AdsMediationController& c) {
        if (!NBLData::YandexAoaEnabled()) return;
        ++c._aoaRetryAttempt;
        c.StartCoroutine(c.RetryAoa());
    });
}

// Ends the caller's request before loading again. It also serves failed displays, so the caller
// goes on in either case and is not told which one it was.
void AdsMediationController::OnAoaClosed() {
    OnMainThread([](AdsMediationController& c) {
        c.FinishAoa();
        c.LoadAoa();
    });
}

// ---- banners and MRECs --------------------------------------------------------------------------

bool AdsMediationController::CollapsibleBannerEnabled() const {
    return NBLData::CollapsibleBannerEnabled();
}

bool AdsMediationController::CollapsibleBannerFallbackEnabled() const {
    return NBLData::CollapsibelBannerFallbackEnabled();
}

// Appearances form a stack in which the newest entry decides. shouldShowBanner is not part of the
// entry: the value from the latest push or pop applies to the whole stack.
void AdsMediationController::PushBannerAppearance(engine::GameObject* owner, BannerPosition position,
                                                  bool show, bool shouldShowBanner, bool showCollapsible) {
    _shouldShowBanner = shouldShowBanner;
    _bannerAppearances.emplace_back(owner, position, show, showCollapsible);
    UpdateBannerAppearance();
}

// Removes the owner's newest entry, which need not be on top. If A and then B were pushed, popping
// A leaves B's banner as it is, while popping B brings back A's. An unknown owner removes nothing,
// but the banner is still updated.
void AdsMediationController::PopBannerAppearance(engine::GameObject* owner, bool shouldShowBanner) {
    _shouldShowBanner = shouldShowBanner;
    for (auto it = _bannerAppearances.rbegin(); it != _bannerAppearances.rend(); ++it) {
        if (it->ownerObject.Get() == owner) {
            // A reverse iterator's base() points one element past the one it stands for, so it is
            // moved on by one first. With three entries and it on the last, base() is the end and
            // std::next(it).base() is index 2. The loop must stop here, since erasing invalidates
            // the iterator.
            _bannerAppearances.erase(std::next(it).base());
            break;
        }
    }
    UpdateBannerAppearance();
}

void AdsMediationController::ClearBannerAppearance() {
    _bannerAppearances.clear();
    UpdateBannerAppearance();
}

// Only the top entry counts: if it asks for no banner, the banner is hidden even when an entry
// below it wants one.
void AdsMediationController::UpdateBannerAppearance() {
    if (!_bannerAppearances.empty() && _bannerAppearances.back().isShown && _shouldShowBanner) {
        const BannerAppearance& top = _bannerAppearances.back();
        ShowBanner(top.position, top.showCollapsibleBanner);
    } else {
        HideBanner();
    }
}

// MRECs have a stack and a switch of their own, with the same rules as banners. The entry type is
// shared, so the collapsible flag is simply false.
void AdsMediationController::PushMrecAppearance(engine::GameObject* owner, BannerPosition position, bool show,
                                                bool shouldShowMrec) {
    _shouldShowMrec = shouldShowMrec;
    _mrecAppearances.emplace_back(owner, position, show, false);
    UpdateMrecAppearance();
}

void AdsMediationController::PopMrecAppearance(engine::GameObject* owner, bool shouldShowMrec) {
    _shouldShowMrec = shouldShowMrec;
    for (auto it = _mrecAppearances.rbegin(); it != _mrecAppearances.rend(); ++it) {
        if (it->ownerObject.Get() == owner) {
            _mrecAppearances.erase(std::next(it).base());
            break;
        }
    }
    UpdateMrecAppearance();
}

void AdsMediationController::ClearMrecAppearance() {
    _mrecAppearances.clear();
    UpdateMrecAppearance();
}

void AdsMediationController::UpdateMrecAppearance() {
    if (!_mrecAppearances.empty() && _mrecAppearances.back().isShown && _shouldShowMrec)
        ShowMrec(_mrecAppearances.back().position);
    else
        HideMrec();
}

// The network that serves banners is chosen once and kept in _bannerMediation until something
// resets it. With collapsible banners enabled the first choice is the backup, otherwise the
// primary.
void AdsMediationController::ShowBanner(BannerPosition position, bool showCollapsible) {
    const bool enabled = NBLData::CollapsibleBannerEnabled();
    // Here the primary is standing in for the backup. Once its last load is
    // PRIMARY_BANNER_MAX_AGE_SECONDS old or more, it is dropped, and the choice below gives the
    // backup another turn.
    if (NBLData::CollapsibelBannerFallbackEnabled() && enabled && _bannerMediation == adsMediation &&
        NowSeconds() - _lastAdMediationLoadedTimestamp.load() >= PRIMARY_BANNER_MAX_AGE_SECONDS) {
        adsMediation->DestroyBanner();
        _bannerMediation.reset();
    }
    if (!_bannerMediation) _bannerMediation = enabled ? _admobMediation : adsMediation;
    _bannerMediation->ShowBanner(position, showCollapsible);
    _isBannerShowing = true;
    // The position is remembered so that the load-failure handlers can put the other network's
    // banner in the same place.
    _lastBannerPosition = position;
}

// If the primary was standing in for the backup, its banner is destroyed and the choice reset, so
// the next show starts with the backup again. Otherwise the banner is only hidden and its network
// kept.
void AdsMediationController::HideBanner() {
    if (_bannerMediation) {
        _bannerMediation->HideBanner();
        if (NBLData::CollapsibelBannerFallbackEnabled() && NBLData::CollapsibleBannerEnabled() &&
            _bannerMediation == adsMediation) {
            adsMediation->DestroyBanner();
            _bannerMediation.reset();
        }
    }
    _isBannerShowing = false;
}

void AdsMediationController::ShowMrec(BannerPosition position) {
    adsMediation->ShowMrec(position);
}

void AdsMediationController::HideMrec() {
    adsMediation->HideMrec();
}

// Listeners are called only when the height really changes, and after the new value is stored, so
// they can read it from the controller.
void AdsMediationController::SetBannerHeightInPixels(float pixels) {
    if (pixels == _bannerHeightInPixels) return;
    _bannerHeightInPixels = pixels;
    OnBannerHeightChanged.Invoke();
}

void AdsMediationController::SetMrecHeightInPixels(float pixels) {
    if (pixels == _mrecHeightInPixels) return;
    _mrecHeightInPixels = pixels;
    OnMrecHeightChanged.Invoke();
}

void AdsMediationController::OnBannerLoaded() {
    // ShowBanner measures the age of the primary's banner from this moment.
    _lastAdMediationLoadedTimestamp = NowSeconds();
    OnMainThread(
        [](AdsMediationController& c) { c.SetBannerHeightInPixels(c.adsMediation->BannerHeightInPixels()); });
}

// Hands banners over from the primary to the backup. Offline it does nothing, since switching
// networks can't help without a connection.
void AdsMediationController::OnBannerLoadFailed() {
    OnMainThread([](AdsMediationController& c) {
        if (!NBLData::CollapsibleBannerEnabled() || !NBLData::CollapsibelBannerFallbackEnabled() || !Online())
            return;
        c.adsMediation->DestroyBanner();
        c._bannerMediation = c._admobMediation;
        // With no banner on screen only the choice changes, and the next ShowBanner uses it. A
        // replacement shown here is never collapsible.
        if (c._isBannerShowing) c._admobMediation->ShowBanner(c._lastBannerPosition, false);
    });
}

void AdsMediationController::OnAdmobBannerLoaded() {
    OnMainThread([](AdsMediationController& c) {
        c.SetBannerHeightInPixels(c._admobMediation->BannerHeightInPixels());
    });
}

// The handover in the other direction, from the backup to the primary. It needs the fallback flag
// but not the collapsible one. The old banner is destroyed first, so the two networks don't both
// keep one.
void AdsMediationController::OnAdmobBannerLoadFailed() {
    OnMainThread([](AdsMediationController& c) {
        if (!NBLData::CollapsibelBannerFallbackEnabled() || !Online()) return;
        c._admobMediation->DestroyBanner();
        c._bannerMediation = c.adsMediation;
        if (c._isBannerShowing) c.adsMediation->ShowBanner(c._lastBannerPosition, false);
    });
}

}  // namespace NimbrelFoundation::Ads
