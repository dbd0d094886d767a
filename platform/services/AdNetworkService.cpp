// Each network keeps its ads and views under its own lock; timing goes through the services host
// on the main thread, and callbacks are handed to the network's thread (or the main thread) in the
// order they happen, so a network's callbacks never overtake each other. A request and an unfilled
// answer carry only pointers to texts the network keeps, inline in the hand-over queues: offline,
// the networks keep asking and answering while a level runs, and none of it goes to the heap.
#include "platform/services/AdNetworkService.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <nlohmann/json.hpp>
#include <thread>
#include <utility>

#include "platform/device/Device.h"
#include "platform/engine/Log.h"
#include "platform/net/Reachability.h"
#include "platform/render/Screen.h"
#include "platform/services/AdScreen.h"
#include "platform/services/ServicesConfig.h"
#include "platform/services/ServicesHost.h"

namespace engine {

namespace {

// Plays the part of ad networks: whether a load fills, how long it takes and what an impression
// earns come from the services configuration and a random generator. Load and LoadBannerView move
// to the main thread, let DecideLoad fix the result, wait out its latency and then store the ad or
// mark the view loaded. Show uses up a stored ad and hands it to AdScreen, while banner views are
// kept for a reader that watches ViewsVersion and fetches VisibleViews. Answers to callers leave
// through Deliver. Attach must run on the main thread, since it records the calling thread as that
// one.
std::atomic<std::uint64_t> s_nextId{1};
std::atomic<std::uint64_t> s_viewsVersion{1};
// Counts callbacks handed over by Deliver, for every network together; WaitIdle compares it before
// and after waiting.
std::atomic<std::uint64_t> s_posted{0};
std::atomic<bool> s_attached{false};
std::atomic<std::thread::id> s_mainThread{};

// Never destroyed: network threads may still call in while the process exits.
std::mutex& s_registryMutex = *new std::mutex;
// The networks stay alive with the map, so code here copies the pointers, lets go of the registry
// lock and only then locks a network.
std::map<std::string, AdNetworkService*>& s_networks = *new std::map<std::string, AdNetworkService*>;
// Innermost of the locks: DecideLoad runs under a network's _mutex, CurrentSettings then takes
// _configMutex, and FailureOf takes this one. Taking them in another order could deadlock.
std::mutex& s_failuresMutex = *new std::mutex;
// Requests without extras point at this one map, so recording them copies nothing.
const std::map<std::string, std::string> NO_EXTRAS;

// Six decimals go down to one millionth, the unit of RevenueMicros: 0.0125 becomes "0.012500".
std::string RevenueText(double revenue) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", revenue);
    return buffer;
}

}  // namespace

std::string_view AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded_video";
        case AdFormat::RewardedInterstitial:
            return "rewarded_interstitial";
        case AdFormat::AppOpen:
            return "app_open";
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Mrec:
            return "mrec";
    }
    return "interstitial";
}

// A format added to the enum counts as full-screen unless it is excluded here.
bool IsFullscreenFormat(AdFormat format) {
    return format != AdFormat::Banner && format != AdFormat::Mrec;
}

std::int64_t AdImpression::RevenueMicros() const {
    // Rounding rather than cutting off keeps a product that lands just below a whole number from
    // losing a micro. 0.0125 gives 12500; an impression without revenue gives 0.
    return hasRevenue ? std::llround(revenue * 1'000'000.0) : 0;
}

std::string AdImpression::ToJsonText() const {
    // The ordered variant keeps the keys in the order they are added. Revenue is written as text,
    // and is empty when the network reports none.
    nlohmann::ordered_json json;
    json["revenue_USD"] = hasRevenue ? RevenueText(revenue) : std::string();
    json["currency"] = currency;
    json["precision"] = "estimated";
    json["ad_unit_id"] = adUnit;
    json["ad_type"] = std::string(AdFormatName(format));
    json["network"] = {{"name", adSource}, {"ad_unit_id", instanceName}};
    return json.dump();
}

// The thread's label is built from _name, so _name has to be declared before _thread in the class.
// Reserving the whole request log up front means that recording a request does not grow it later.
AdNetworkService::AdNetworkService(std::string name)
    : _name(std::move(name)), _thread("ad network " + _name), _random(std::random_device{}()) {
    _requests.reserve(RECORDED_REQUESTS);
}

// Returns the one shared record for a kind, creating it on first use. Records are not removed, and
// a deque does not move its elements when it grows at the end, so the pointer can be kept and
// passed between threads without a copy.
const AdNetworkService::Failure* AdNetworkService::FailureOf(const std::string& kind) {
    static std::deque<Failure>& failures = *new std::deque<Failure>;
    std::lock_guard lock(s_failuresMutex);
    for (const Failure& failure : failures)
        if (failure.load.error.kind == kind) return &failure;
    Failure& failure = failures.emplace_back();
    failure.load.error = {kind, "the load ended without an ad (" + kind + ")"};
    failure.bannerLoad = {kind, "the banner load ended without an ad (" + kind + ")"};
    return &failure;
}

AdNetworkService& AdNetworkService::Get(const std::string& name) {
    std::lock_guard lock(s_registryMutex);
    // A new name inserts a null pointer, which the next line fills in; later calls with that name
    // get the same network.
    AdNetworkService*& network = s_networks[name];
    if (!network) network = new AdNetworkService(name);
    return *network;
}

void AdNetworkService::Attach() {
    // The id is stored before the flag, so a thread that sees s_attached set also reads the right
    // id.
    s_mainThread.store(std::this_thread::get_id());
    s_attached = true;
    ServicesHost::Ensure();
    AdScreen::Ensure();
}

// False on every thread until Attach has run, so until then OnMain posts its work even when called
// from the main thread.
bool AdNetworkService::IsMainThread() {
    return s_attached && std::this_thread::get_id() == s_mainThread.load();
}

std::shared_ptr<const AdNetworkService::Settings> AdNetworkService::CurrentSettings() const {
    std::shared_ptr<const ServicesConfig> current = ServicesConfig::Shared();
    std::lock_guard lock(_configMutex);
    // The settings are rebuilt only when the shared configuration is another object. _configSource
    // keeps the old one alive, so a new configuration cannot turn up at the same address and pass
    // for it.
    if (current != _configSource) {
        auto settings = std::make_shared<Settings>();
        settings->config = AdNetworkConfigFor(*current, _name);
        for (const std::string& kind : settings->config.failureKinds)
            settings->failures.push_back(FailureOf(kind));
        settings->offline = FailureOf("network_error");
        _settings = std::move(settings);
        _configSource = std::move(current);
    }
    return _settings;
}

std::shared_ptr<const AdNetworkConfig> AdNetworkService::Config() const {
    std::shared_ptr<const Settings> settings = CurrentSettings();
    const AdNetworkConfig* config = &settings->config;
    // Shares ownership of the whole Settings while pointing at its config member, so the config
    // stays valid for as long as the caller holds the result, even if the settings are replaced
    // meanwhile.
    return {std::move(settings), config};
}

// On the main thread the work runs before this returns; from other threads it is queued. Callers
// must therefore not hold a lock that the work takes.
void AdNetworkService::OnMain(ServiceCallback work) {
    if (IsMainThread()) {
        work();
        return;
    }
    ServicesHost::PostToMainThread(std::move(work));
}

void AdNetworkService::RunAfter(double realSeconds, ServiceCallback work) {
    if (IsMainThread())
        ServicesHost::After(realSeconds, std::move(work));
    else
        ServicesHost::PostToMainThreadAfter(realSeconds, std::move(work));
}

// The chooser picks the thread; the network's own when there is none.
void AdNetworkService::Deliver(ServiceCallback callback) {
    AdCallbackThread where = AdCallbackThread::Network;
    {
        // Deliver takes _mutex itself, so its callers have to release it first. The chooser runs
        // under the lock and should not call back into this network.
        std::lock_guard lock(_mutex);
        if (_chooser) where = _chooser();
    }
    // Counted before the callback is queued, so WaitIdle cannot miss one that is just being handed
    // over.
    ++s_posted;
    if (where == AdCallbackThread::Main)
        ServicesHost::PostToMainThread(std::move(callback));
    else
        _thread.Post(std::move(callback));
}

void AdNetworkService::Initialize(std::function<void()> onInitialized) {
    const double seconds = Config()->initSeconds;
    OnMain([this, seconds, onInitialized = std::move(onInitialized)]() mutable {
        ServicesHost::After(seconds, [this, onInitialized = std::move(onInitialized)]() mutable {
            {
                std::lock_guard lock(_mutex);
                // Set before the callback is delivered, so that code in it already finds
                // IsInitialized true.
                _initialized = true;
            }
            if (onInitialized) Deliver(std::move(onInitialized));
        });
    });
}

bool AdNetworkService::IsInitialized() const {
    std::lock_guard lock(_mutex);
    return _initialized;
}

// Fixes how a load will end; a null failure means it fills. The caller must hold _mutex, which
// guards _random and _forced. A forced outcome comes first, then being offline, then chance, so a
// forced fill works even offline. The configured minimum latency must not exceed the maximum.
AdNetworkService::Outcome AdNetworkService::DecideLoad() {
    const auto settings = CurrentSettings();
    const AdNetworkConfig& config = settings->config;
    Outcome outcome;
    std::uniform_real_distribution<double> latency(config.loadLatencyMinSeconds,
                                                   config.loadLatencyMaxSeconds);
    outcome.latency = latency(_random);
    if (!_forced.empty()) {
        outcome.failure = _forced.front();
        _forced.erase(_forced.begin());
        return outcome;
    }
    if (Reachability::Current() == NetworkReachability::NotReachable) {
        outcome.failure = settings->offline;
        return outcome;
    }
    // With a fill rate of 0.8, a draw of 0.3 fills and a draw of 0.85 fails. A rate of 0 does not
    // fill at all.
    if (std::uniform_real_distribution<double>(0, 1)(_random) >= config.fillRate) {
        if (settings->failures.empty()) {
            outcome.failure = FailureOf("no_fill");
        } else {
            // Both ends of this range are included, hence size - 1; the empty list is dealt with
            // above, where that would wrap around.
            std::uniform_int_distribution<std::size_t> pick(0, settings->failures.size() - 1);
            outcome.failure = settings->failures[pick(_random)];
        }
    }
    return outcome;
}

// Keeps one copy of each ad unit name, so that pending loads and the request log can carry a
// pointer. Called with _mutex held. Reset leaves _units and _extras alone, because loads still
// waiting may point into them.
const std::string* AdNetworkService::KeptUnit(const std::string& adUnit) {
    for (const std::string& unit : _units)
        if (unit == adUnit) return &unit;
    return &_units.emplace_back(adUnit);
}

const std::map<std::string, std::string>* AdNetworkService::KeptExtras(
    const std::map<std::string, std::string>& extras) {
    if (extras.empty()) return &NO_EXTRAS;
    for (const auto& kept : _extras)
        if (kept == extras) return &kept;
    return &_extras.emplace_back(extras);
}

// A ring of the latest requests: once it is full, the oldest is overwritten and _requestsStart
// moves on to the next oldest. With room for four, A B C D followed by E is stored as E B C D with
// the start at 1, and is read as B C D E.
void AdNetworkService::RecordRequest(AdFormat format, const std::string* adUnit,
                                     const std::map<std::string, std::string>* extras) {
    if (_requests.size() < RECORDED_REQUESTS) {
        _requests.push_back({format, adUnit, extras});
        return;
    }
    _requests[_requestsStart] = {format, adUnit, extras};
    _requestsStart = (_requestsStart + 1) % RECORDED_REQUESTS;
}

void AdNetworkService::Load(AdFormat format, const std::string& adUnit, LoadCallback onResult) {
    const std::string* unit = nullptr;
    {
        std::lock_guard lock(_mutex);
        unit = KeptUnit(adUnit);
        // Recorded during the call itself, on the caller's thread, so the request shows in
        // LoadRequests before its outcome is known.
        RecordRequest(format, unit, &NO_EXTRAS);
    }
    OnMain([this, format, unit, onResult = std::move(onResult)]() mutable {
        Outcome outcome;
        {
            std::lock_guard lock(_mutex);
            // The outcome is settled when the load starts; going offline during the latency does
            // not change it.
            outcome = DecideLoad();
        }
        ServicesHost::After(outcome.latency, [this, format, unit, failure = outcome.failure,
                                              onResult = std::move(onResult)]() mutable {
            if (failure) {
                if (onResult) Deliver([onResult = std::move(onResult), failure] { onResult(failure->load); });
                return;
            }
            const auto held = Config();
            const AdNetworkConfig& config = *held;
            auto result = std::make_shared<AdLoadResult>();
            result->adId = s_nextId++;
            // The configuration is read again when the load ends, and the network's own name
            // stands in for an empty source.
            result->adSource = config.adSource.empty() ? _name : config.adSource;
            result->instanceName = _name + "_" + std::string(AdFormatName(format));
            {
                std::lock_guard lock(_mutex);
                // The ad is stored before the result is delivered, so the callback can show it at
                // once.
                _ads[result->adId] = Ad{format, *unit, result->adSource, result->instanceName};
            }
            if (onResult) Deliver([onResult = std::move(onResult), result] { onResult(*result); });
        });
    });
}

bool AdNetworkService::IsLoaded(AdId ad) const {
    std::lock_guard lock(_mutex);
    const auto found = _ads.find(ad);
    // An ad that was shown stays in the map until Destroy, but no longer counts as loaded.
    return found != _ads.end() && !found->second.shown;
}

void AdNetworkService::Destroy(AdId ad) {
    std::lock_guard lock(_mutex);
    // Removes only the stored ad. One already being presented is not affected, since Present works
    // on a copy; an unknown id does nothing.
    _ads.erase(ad);
}

void AdNetworkService::SetPauseGameWhileShowing(bool pause) {
    std::lock_guard lock(_mutex);
    _pauseGame = pause;
}

bool AdNetworkService::PausesGameWhileShowing() const {
    std::lock_guard lock(_mutex);
    return _pauseGame;
}

// Takes no _mutex, only the configuration's lock, so the banner code can call it while holding
// _mutex.
AdImpression AdNetworkService::MakeImpression(AdFormat format, const std::string& adUnit,
                                              const std::string& adSource, const std::string& instanceName,
                                              const std::string& placement) const {
    const auto held = Config();
    const AdNetworkConfig& config = *held;
    AdImpression impression;
    impression.network = _name;
    impression.adSource = adSource;
    impression.adUnit = adUnit;
    impression.instanceName = instanceName;
    impression.format = format;
    impression.placement = placement;
    impression.hasRevenue = config.reportsRevenue;
    impression.revenue =
        config.reportsRevenue
            ? (IsFullscreenFormat(format) ? config.revenuePerImpression : config.bannerRevenuePerImpression)
            : 0;
    return impression;
}

void AdNetworkService::Show(AdId ad, const std::string& placement, AdShowCallbacks callbacks) {
    // A show is rare and carries four callbacks: it travels in a std::function.
    OnMain(std::function<void()>([this, ad, placement, callbacks = std::move(callbacks)]() mutable {
        Present(ad, placement, std::move(callbacks));
    }));
}

// Runs on the main thread. The ad is claimed under the lock and copied out, so two shows of the
// same ad cannot both succeed and the lock is free when callbacks are delivered.
void AdNetworkService::Present(AdId ad, const std::string& placement, AdShowCallbacks callbacks) {
    const auto held = Config();
    const AdNetworkConfig& config = *held;
    // Moves the callback out, so it may be used once; both places that call it return right after.
    auto failed = [this, &callbacks](const std::string& message) {
        if (callbacks.onShowFailed)
            Deliver([onShowFailed = std::move(callbacks.onShowFailed), message = std::string(message)] {
                onShowFailed({"display_failed", message});
            });
    };
    Ad shown;
    bool pause = false;
    const char* failure = nullptr;
    {
        std::lock_guard lock(_mutex);
        const auto found = _ads.find(ad);
        if (found == _ads.end() || found->second.shown) {
            failure = "no ad is loaded to show";
        } else {
            // A failed presentation uses the ad up, as the real networks do.
            found->second.shown = true;
            shown = found->second;
            // A forced failure skips the random draw. It is used up by the next show that finds a
            // loaded ad; a show without one leaves it waiting.
            if (_failNextShow ||
                std::uniform_real_distribution<double>(0, 1)(_random) < config.displayFailRate)
                failure = "the ad failed to display";
            _failNextShow = false;
            pause = _pauseGame;
        }
    }
    if (failure) {
        failed(failure);
        return;
    }
    const AdImpression impression =
        MakeImpression(shown.format, shown.adUnit, shown.adSource, shown.instanceName, placement);
    const bool rewarded =
        shown.format == AdFormat::Rewarded || shown.format == AdFormat::RewardedInterstitial;
    AdScreen::Presentation presentation;
    presentation.network = _name;
    presentation.format = shown.format;
    presentation.seconds = rewarded ? config.rewardedSeconds : config.adSeconds;
    presentation.pauseGame = pause;
    // The reward hangs on the countdown and not on closing, and needs a rewarded format, a
    // configuration that grants it and a callback to receive it.
    if (rewarded && config.rewardGranted && callbacks.onReward)
        presentation.onCountdownEnded = [this, onReward = callbacks.onReward] { Deliver(onReward); };
    presentation.onDismissed = [this, onClosed = callbacks.onClosed] {
        if (onClosed) Deliver(onClosed);
    };
    // The screen can refuse. The ad is already used up by then, and no impression is reported.
    if (!AdScreen::Present(std::move(presentation))) {
        failed("another full-screen ad is on screen");
        return;
    }
    if (callbacks.onImpression)
        Deliver(std::function<void()>(
            [onImpression = std::move(callbacks.onImpression), impression] { onImpression(impression); }));
}

void AdNetworkService::ForceNextShowFailure() {
    std::lock_guard lock(_mutex);
    _failNextShow = true;
}

int AdNetworkService::DpToPixels(int dp) {
    // One dp is one pixel at 160 dpi, so 50 dp at 320 dpi are 100 pixels; fractions are cut off.
    // The product is formed in 64 bits so that it cannot overflow an int.
    return static_cast<int>(static_cast<long long>(dp) * static_cast<int>(Device::dpi()) / 160);
}

int AdNetworkService::ScreenWidthDp() {
    // At least 1, so an unknown density of 0 does not divide by zero. 1080 pixels at 480 dpi are
    // 360 dp.
    const int dpi = std::max(1, static_cast<int>(Device::dpi()));
    return Screen::width() * 160 / dpi;
}

int AdNetworkService::AdaptiveBannerHeightDp(int widthDp) {
    // 15% of the width, held between 50 and 90: 360 dp gives 54, 320 gives 48 and so 50, 728 gives
    // 109 and so 90.
    return std::clamp(widthDp * 15 / 100, 50, 90);
}

// Pixel sizes are worked out once, here, and do not follow a later change of the screen. A width
// of 0 or less means the full screen width, and a wider request is cut to it. The change counter
// is left alone; a finished load raises it.
AdNetworkService::AdId AdNetworkService::CreateBannerView(const BannerViewOptions& options) {
    View view;
    view.options = options;
    view.widthPixels =
        options.widthDp <= 0 ? Screen::width() : std::min(Screen::width(), DpToPixels(options.widthDp));
    view.heightPixels = DpToPixels(options.heightDp);
    view.visible = options.displayOnLoad;
    const AdId id = s_nextId++;
    std::lock_guard lock(_mutex);
    _views[id] = std::move(view);
    return id;
}

bool AdNetworkService::HasBannerView(AdId view) const {
    std::lock_guard lock(_mutex);
    return _views.count(view) != 0;
}

int AdNetworkService::BannerViewHeightPixels(AdId view) const {
    std::lock_guard lock(_mutex);
    const auto found = _views.find(view);
    return found == _views.end() ? 0 : found->second.heightPixels;
}

// Starts or repeats the load of a view. An unknown id is ignored: nothing is recorded and no
// callback comes.
void AdNetworkService::LoadBannerView(AdId id, const std::map<std::string, std::string>& extras,
                                      BannerViewCallbacks callbacks) {
    std::uint64_t serial = 0;
    {
        std::lock_guard lock(_mutex);
        const auto found = _views.find(id);
        if (found == _views.end()) return;
        View& view = found->second;
        RecordRequest(view.options.format, KeptUnit(view.options.adUnit), KeptExtras(extras));
        view.callbacks = std::make_shared<const BannerViewCallbacks>(std::move(callbacks));
        // Marks this as the view's latest load. If the first load got serial 7 and a second one 8,
        // the first finds 8 when its time comes and gives up.
        view.loadSerial = serial = s_nextId++;
        const auto collapsible = extras.find("collapsible");
        view.collapsible = collapsible == extras.end() ? std::string() : collapsible->second;
    }
    OnMain([this, id, serial] {
        Outcome outcome;
        {
            std::lock_guard lock(_mutex);
            // Drawn even for a load that is later overtaken, so such a load still uses up a forced
            // outcome.
            outcome = DecideLoad();
        }
        ServicesHost::After(outcome.latency, [this, id, serial, failure = outcome.failure] {
            std::shared_ptr<const BannerViewCallbacks> callbacks;
            AdImpression impression;
            bool impressionNow = false;
            {
                std::lock_guard lock(_mutex);
                const auto found = _views.find(id);
                // A view destroyed or loaded again meanwhile takes no answer from this load.
                if (found == _views.end() || found->second.loadSerial != serial) return;
                View& view = found->second;
                callbacks = view.callbacks;
                // A failure leaves `loaded` as it was, so a banner from an earlier load stays up.
                if (!failure) {
                    view.loaded = true;
                    // A visible view counts its impression now; for a hidden one it is noted as
                    // due, and ShowBannerView reports it.
                    impressionNow = view.visible;
                    view.impressionDue = !view.visible;
                    impression = MakeImpression(view.options.format, view.options.adUnit, _name,
                                                _name + "_banner", view.options.placement);
                }
            }
            if (failure) {
                if (callbacks && callbacks->onLoadFailed)
                    Deliver([callbacks, failure] { callbacks->onLoadFailed(failure->bannerLoad); });
                return;
            }
            // The screen draws the view; it may have gone with an earlier engine.
            AdScreen::Ensure();
            // Raised after the lock is released and the view is marked loaded, so a reader that
            // sees the new number finds the view.
            TouchViews();
            if (!callbacks) return;
            if (callbacks->onLoaded) Deliver([callbacks] { callbacks->onLoaded(); });
            if (impressionNow && callbacks->onImpression)
                Deliver(std::function<void()>([callbacks, impression = std::move(impression)] {
                    callbacks->onImpression(impression);
                }));
        });
    });
}

// Makes a view visible and reports the impression that a load finished in hiding left due. If no
// load has finished yet, only the flag changes, and the load reports the impression itself.
void AdNetworkService::ShowBannerView(AdId id) {
    std::shared_ptr<const BannerViewCallbacks> callbacks;
    AdImpression impression;
    bool impressionNow = false;
    {
        std::lock_guard lock(_mutex);
        const auto found = _views.find(id);
        if (found == _views.end()) return;
        View& view = found->second;
        if (view.visible) return;
        view.visible = true;
        if (view.loaded && view.impressionDue) {
            // Cleared so that hiding and showing the view again does not count the same load
            // twice.
            view.impressionDue = false;
            impressionNow = true;
            callbacks = view.callbacks;
            impression = MakeImpression(view.options.format, view.options.adUnit, _name, _name + "_banner",
                                        view.options.placement);
        }
    }
    TouchViews();
    if (impressionNow && callbacks && callbacks->onImpression)
        Deliver(std::function<void()>(
            [callbacks, impression = std::move(impression)] { callbacks->onImpression(impression); }));
}

// The view stays loaded, so showing it again needs no new load.
void AdNetworkService::HideBannerView(AdId id) {
    {
        std::lock_guard lock(_mutex);
        const auto found = _views.find(id);
        if (found == _views.end() || !found->second.visible) return;
        found->second.visible = false;
    }
    TouchViews();
}

void AdNetworkService::DestroyBannerView(AdId id) {
    {
        std::lock_guard lock(_mutex);
        // A load still under way finds the view gone and ends without calling back.
        if (_views.erase(id) == 0) return;
    }
    TouchViews();
}

void AdNetworkService::TouchViews() {
    ++s_viewsVersion;
}

// Lets a reader compare one number and fetch VisibleViews only when it has changed.
std::uint64_t AdNetworkService::ViewsVersion() {
    return s_viewsVersion.load();
}

// Gathers copies, network by network in order of name, so the result can be used without a lock.
// Just one network is locked at a time.
std::vector<BannerViewState> AdNetworkService::VisibleViews() {
    std::vector<AdNetworkService*> networks;
    {
        std::lock_guard lock(s_registryMutex);
        for (auto& [name, network] : s_networks) networks.push_back(network);
    }
    std::vector<BannerViewState> visible;
    for (AdNetworkService* network : networks) {
        std::lock_guard lock(network->_mutex);
        for (const auto& [id, view] : network->_views)
            if (view.loaded && view.visible)
                visible.push_back({network->_name, view.options, view.widthPixels, view.heightPixels,
                                   view.collapsible, id});
    }
    return visible;
}

void AdNetworkService::ForceNextLoad(ForcedLoad outcome) {
    // Looked up before _mutex is taken. A null entry stands for a fill.
    const Failure* failure = outcome.fill ? nullptr : FailureOf(outcome.failureKind);
    std::lock_guard lock(_mutex);
    // Entries are used in the order they were added, one per load, by whichever full-screen or
    // banner load is decided next.
    _forced.push_back(failure);
}

// With the same seed, configuration and order of calls, latencies, fills and display failures
// repeat.
void AdNetworkService::SetSeed(std::uint32_t seed) {
    std::lock_guard lock(_mutex);
    _random.seed(seed);
}

// An empty chooser puts callbacks back on the network's own thread.
void AdNetworkService::SetCallbackThreadChooser(std::function<AdCallbackThread()> chooser) {
    std::lock_guard lock(_mutex);
    _chooser = std::move(chooser);
}

std::vector<AdRequestRecord> AdNetworkService::LoadRequests() const {
    std::lock_guard lock(_mutex);
    std::vector<AdRequestRecord> requests;
    requests.reserve(_requests.size());
    for (std::size_t i = 0; i < _requests.size(); ++i) {
        // Reads from the oldest entry and wraps at the end. Until the log is full the start is 0,
        // and an empty log does not enter the loop, so there is no division by zero.
        const RequestRecord& r = _requests[(_requestsStart + i) % _requests.size()];
        requests.push_back({r.format, *r.adUnit, *r.extras});
    }
    return requests;
}

void AdNetworkService::ClearLoadRequests() {
    std::lock_guard lock(_mutex);
    _requests.clear();
    // The start has to go back to 0 as well, because a log that is filling up again is read from
    // its first element.
    _requestsStart = 0;
}

// A callback may cause further callbacks, also on a network already waited for, so the round
// repeats until no new one was handed over during it. Callbacks sent to the main thread are
// counted but not waited for.
void AdNetworkService::WaitIdle() {
    for (;;) {
        const std::uint64_t before = s_posted.load();
        std::vector<AdNetworkService*> networks;
        {
            std::lock_guard lock(s_registryMutex);
            for (auto& [name, network] : s_networks) networks.push_back(network);
        }
        for (AdNetworkService* network : networks) network->_thread.WaitIdle();
        if (s_posted.load() == before) return;
    }
}

// Returns the network to an unused state without replacing it, so pointers from Get stay valid.
// The generator gets a fresh seed, which undoes SetSeed.
void AdNetworkService::Reset() {
    std::lock_guard lock(_mutex);
    _initialized = false;
    _pauseGame = false;
    _failNextShow = false;
    _random.seed(std::random_device{}());
    _ads.clear();
    _views.clear();
    _forced.clear();
    _requests.clear();
    _requestsStart = 0;
    _chooser = nullptr;
}

void AdNetworkService::ResetForTests() {
    // Lets callbacks already queued on the network threads finish before the state they may look
    // at is cleared.
    WaitIdle();
    std::vector<AdNetworkService*> networks;
    {
        std::lock_guard lock(s_registryMutex);
        for (auto& [name, network] : s_networks) networks.push_back(network);
    }
    for (AdNetworkService* network : networks) network->Reset();
    TouchViews();
    // From here on no thread counts as the main one until Attach is called again.
    s_attached = false;
}

}  // namespace engine
