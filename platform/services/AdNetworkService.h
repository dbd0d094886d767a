// Stand-in for an ad network's SDK, one instance per network name ("ironSource", "admob",
// "yandex"). Loads answer after a latency with an ad or an error, as services.json sets for the
// network (AdServicesConfig.h); a loaded full-screen ad is shown as an overlay above every scene
// with the network's name, a countdown and a close button (AdScreen); banner and MREC views are
// drawn at their positions with their sizes. Every callback comes on the network's own thread, as
// the real networks deliver them, unless a test picks the main thread. Latencies run on the app's
// real time through the services host, so tests and headless runs stay deterministic.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/InlineFunction.h"
#include "platform/services/AdServicesConfig.h"
#include "platform/services/CallbackThread.h"
#include "platform/services/ServiceCallback.h"

namespace engine {

class ServicesConfig;

enum class AdFormat { Interstitial, Rewarded, RewardedInterstitial, AppOpen, Banner, Mrec };
// "interstitial", "rewarded_video", "rewarded_interstitial", "app_open", "banner", "mrec".
std::string_view AdFormatName(AdFormat format);
bool IsFullscreenFormat(AdFormat format);

enum class AdCallbackThread { Network, Main };

struct AdError {
    // "no_fill", "network_error", "timeout", "internal_error" or "display_failed".
    std::string kind;
    std::string message;
};

// One impression as the network reports it.
struct AdImpression {
    std::string network;
    // The network that actually served the ad.
    std::string adSource;
    std::string adUnit;
    std::string instanceName;
    AdFormat format = AdFormat::Interstitial;
    std::string placement;
    bool hasRevenue = true;
    // US dollars.
    double revenue = 0;
    std::string currency = "USD";

    std::int64_t RevenueMicros() const;
    // The impression as a JSON text, the way networks hand it to apps:
    // {"revenue_USD":"0.001500","currency":"USD","ad_unit_id":…,"network":{"name":…,"ad_unit_id":…},…};
    // "revenue_USD" is empty without revenue.
    std::string ToJsonText() const;
};

struct AdLoadResult {
    // 0 when the load failed.
    std::uint64_t adId = 0;
    AdError error;
    std::string adSource;
    std::string instanceName;
    bool ok() const { return adId != 0; }
};

struct AdShowCallbacks {
    // The ad is on screen.
    std::function<void(const AdImpression&)> onImpression;
    // Rewarded formats: the countdown ended with the reward granted.
    std::function<void()> onReward;
    std::function<void()> onClosed;
    std::function<void(const AdError&)> onShowFailed;
};

enum class BannerAnchor { Top, Bottom, Center, TopLeft, TopRight, BottomLeft, BottomRight, Custom };

struct BannerViewOptions {
    AdFormat format = AdFormat::Banner;
    std::string adUnit;
    // Density-independent pixels; a width of 0 spans the screen.
    int widthDp = 320;
    int heightDp = 50;
    BannerAnchor anchor = BannerAnchor::Bottom;
    // With BannerAnchor::Custom: the view's centre offset from the screen centre horizontally and
    // its top from the top of the screen, in screen pixels.
    int customX = 0;
    int customY = 0;
    std::string placement;
    // Shown as soon as it has loaded (until hidden).
    bool displayOnLoad = true;
};

struct BannerViewCallbacks {
    std::function<void()> onLoaded;
    std::function<void(const AdError&)> onLoadFailed;
    std::function<void(const AdImpression&)> onImpression;
};

// A view as the screen draws it.
struct BannerViewState {
    std::string network;
    BannerViewOptions options;
    int widthPixels = 0;
    int heightPixels = 0;
    // The "collapsible" request parameter of its last load ("top", "bottom"), else empty.
    std::string collapsible;
    std::uint64_t id = 0;
};

// A load request as the network received it.
struct AdRequestRecord {
    AdFormat format = AdFormat::Interstitial;
    std::string adUnit;
    std::map<std::string, std::string> extras;
};

class AdNetworkService {
public:
    using AdId = std::uint64_t;
    // Kept inline on its way to the network's thread: a load asked for while a level runs (a retry)
    // allocates nothing.
    using LoadCallback = InlineFunction<void(const AdLoadResult&), 32>;
    // How many load requests LoadRequests keeps, the latest ones.
    static constexpr std::size_t RECORDED_REQUESTS = 1024;

    // What the next load answers instead of the configured chances.
    struct ForcedLoad {
        bool fill = true;
        std::string failureKind = "no_fill";
    };

    // Any thread; networks live for the process.
    static AdNetworkService& Get(const std::string& name);
    // Main thread: connects the networks to the running engine. The networks' users call it from
    // their main-thread start-up; until then nothing is delivered.
    static void Attach();
    static bool IsMainThread();

    const std::string& Name() const { return _name; }
    // This network's part of the current configuration, worked out again only when that changes:
    // every load reads it.
    std::shared_ptr<const AdNetworkConfig> Config() const;

    // Any thread. Reports after the configured start-up time.
    void Initialize(std::function<void()> onInitialized);
    bool IsInitialized() const;

    // Any thread. `onResult` comes once, after the load latency.
    void Load(AdFormat format, const std::string& adUnit, LoadCallback onResult);
    bool IsLoaded(AdId ad) const;
    // Any thread; the overlay is put up on the main thread. Exactly one of onClosed and onShowFailed
    // follows, also for an ad that is not loaded (any more).
    void Show(AdId ad, const std::string& placement, AdShowCallbacks callbacks);
    void Destroy(AdId ad);
    // The game's time scale is 0 while this network's full-screen ads are up.
    void SetPauseGameWhileShowing(bool pause);
    bool PausesGameWhileShowing() const;

    // Banner and MREC views. Any thread.
    AdId CreateBannerView(const BannerViewOptions& options);
    void LoadBannerView(AdId view, const std::map<std::string, std::string>& extras,
                        BannerViewCallbacks callbacks);
    void ShowBannerView(AdId view);
    void HideBannerView(AdId view);
    void DestroyBannerView(AdId view);
    bool HasBannerView(AdId view) const;
    int BannerViewHeightPixels(AdId view) const;
    // The screen width in density-independent pixels, and the height an adaptive banner of that
    // width gets (50 to 90).
    static int ScreenWidthDp();
    static int AdaptiveBannerHeightDp(int widthDp);
    static int DpToPixels(int dp);

    // Views that are loaded and not hidden, of every network (main thread, for drawing).
    static std::vector<BannerViewState> VisibleViews();
    // Changes whenever the set of visible views does.
    static std::uint64_t ViewsVersion();

    // Any thread: `callback` runs on the thread the network delivers its callbacks on.
    void Deliver(ServiceCallback callback);
    // Any thread: `work` runs on the main thread after `realSeconds` of the app's real time.
    static void RunAfter(double realSeconds, ServiceCallback work);

    // Test and demo controls.
    void ForceNextLoad(ForcedLoad outcome);
    void ForceNextShowFailure();
    void SetSeed(std::uint32_t seed);
    // Picks the thread of each callback; none: the network's own thread.
    void SetCallbackThreadChooser(std::function<AdCallbackThread()> chooser);
    // The latest RECORDED_REQUESTS load requests, oldest first.
    std::vector<AdRequestRecord> LoadRequests() const;
    void ClearLoadRequests();
    CallbackThread& Thread() { return _thread; }

    // Blocks until no network has a callback queued or running on its thread. Not from a network
    // thread.
    static void WaitIdle();
    // Waits, then forgets every ad, view, forced outcome, chooser and record.
    static void ResetForTests();

private:
    explicit AdNetworkService(std::string name);

    // What an unfilled load reports, worked out once per failure kind, so an answer copies no text.
    struct Failure {
        AdLoadResult load;
        AdError bannerLoad;
    };
    // Never freed: answers on their way hold it.
    static const Failure* FailureOf(const std::string& kind);
    // The network's part of the configuration with what its loads draw from.
    struct Settings {
        AdNetworkConfig config;
        std::vector<const Failure*> failures;
        const Failure* offline = nullptr;
    };
    // A request as kept: the texts it names are kept once by the network.
    struct RequestRecord {
        AdFormat format;
        const std::string* adUnit;
        const std::map<std::string, std::string>* extras;
    };

    struct Ad {
        AdFormat format;
        std::string adUnit;
        std::string adSource;
        std::string instanceName;
        bool shown = false;
    };
    struct View {
        BannerViewOptions options;
        int widthPixels = 0;
        int heightPixels = 0;
        bool loaded = false;
        bool visible = false;
        bool impressionDue = false;
        std::uint64_t loadSerial = 0;
        std::string collapsible;
        // Shared with the answers on their way, which call them outside the lock.
        std::shared_ptr<const BannerViewCallbacks> callbacks;
    };
    struct Outcome {
        // Null when the load fills.
        const Failure* failure = nullptr;
        double latency = 0;
    };

    // Runs `work` on the main thread: now when called there, else in the services host's update.
    static void OnMain(ServiceCallback work);
    std::shared_ptr<const Settings> CurrentSettings() const;
    // Under the lock.
    Outcome DecideLoad();
    const std::string* KeptUnit(const std::string& adUnit);
    const std::map<std::string, std::string>* KeptExtras(const std::map<std::string, std::string>& extras);
    void RecordRequest(AdFormat format, const std::string* adUnit,
                       const std::map<std::string, std::string>* extras);
    AdImpression MakeImpression(AdFormat format, const std::string& adUnit, const std::string& adSource,
                                const std::string& instanceName, const std::string& placement) const;
    void Present(AdId ad, const std::string& placement, AdShowCallbacks callbacks);
    void Reset();
    static void TouchViews();

    const std::string _name;
    CallbackThread _thread;
    mutable std::mutex _mutex;
    mutable std::mutex _configMutex;
    mutable std::shared_ptr<const ServicesConfig> _configSource;
    mutable std::shared_ptr<const Settings> _settings;
    bool _initialized = false;
    bool _pauseGame = false;
    bool _failNextShow = false;
    std::mt19937 _random;
    std::map<AdId, Ad> _ads;
    std::map<AdId, View> _views;
    // Null: the load fills.
    std::vector<const Failure*> _forced;
    // Ad units and request extras as the requests name them; kept for the process.
    std::deque<std::string> _units;
    std::deque<std::map<std::string, std::string>> _extras;
    // A ring once full: `_requestsStart` is the oldest.
    std::vector<RequestRecord> _requests;
    std::size_t _requestsStart = 0;
    std::function<AdCallbackThread()> _chooser;
};

}  // namespace engine
