// Continuations capture a reference to the component, so a component destroyed before the service
// answers is simply not called.
// Awaited waits and routines are named locals: g++ 12 destroys a temporary in a co_await operand
// twice when it owns heap memory.
#include "sdk/services/FirebaseInit.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/CrashReportService.h"
#include "platform/services/DateTime.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/services/ServicesApp.h"
#include "platform/storage/KeyValueStore.h"
#include "sdk/services/IW3_AdjustTrack.h"
#include "sdk/services/RemoteConfigManager.h"

using engine::Log;
using engine::RemoteConfigService;

namespace {
// The progress record of the game and its current-level member.
constexpr const char* PROGRESS_KEY = "ALLDATA";
constexpr const char* PROGRESS_LEVEL = "level";

std::string DateText(std::int64_t milliseconds) {
    return engine::DateTime::FromUnixMilliseconds(milliseconds).ToGeneralText();
}
}  // namespace

void FirebaseInit::Awake() {
    // The first component to wake becomes Instance and outlives scene changes. A later one, such
    // as the copy made when its scene loads again, destroys its own game object and returns before
    // it can start a second dependency check.
    if (Instance && Instance.Get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
    StartCoroutine(CheckDependencies());
}

// Waits without blocking frames. canLog stays false until the check has ended, so level and ad
// events logged before then are dropped, not queued.
engine::Routine FirebaseInit::CheckDependencies() {
    const auto check = engine::ServicesApp::CheckAndFixDependenciesAsync();
    const engine::WaitUntil checked{[check] { return check.IsCompleted(); }};
    co_await checked;
    if (check.Result() == engine::DependencyStatus::Available) {
        // Only starts the configuration work; canLog is set without waiting for the defaults or
        // the fetch to finish.
        InitializeRemoteConfig();
        canLog = true;
    } else {
        canLog = false;
    }
}

// The defaults and the fetch are started one after the other, neither waiting for the other.
// isFirebaseInitialized therefore says that the defaults step has ended, not that remote values
// have arrived.
void FirebaseInit::InitializeRemoteConfig() {
    engine::Ref<FirebaseInit> self = this;
    const auto setDefaults =
        RemoteConfigService::SetDefaultsAsync({{"show_interstitial_ads_interval", std::int64_t{10}}});
    engine::CrashReportService::SetCollectionEnabled(true);
    setDefaults.ContinueWithOnMainThread([self](const engine::ServiceTask<>&) {
        if (!self) return;
        Log::Info("RemoteConfig configured and ready!");
        self->isFirebaseInitialized = true;
    });
    FetchMyData();
}

void FirebaseInit::FetchMyData() {
    Log::Info("Fetching data...");
    engine::Ref<FirebaseInit> self = this;
    RemoteConfigService::FetchAsync(0).ContinueWithOnMainThread([self](const engine::ServiceTask<>& fetch) {
        if (self) self->OnFetchEnded(fetch);
    });
}

void FirebaseInit::OnFetchEnded(const engine::ServiceTask<>& fetch) {
    // Cancelled and faulted are tested before completed, so each gets its own line even where
    // completed means just that the task has ended.
    if (fetch.IsCanceled())
        Log::Info("Fetch canceled.");
    else if (fetch.IsFaulted())
        Log::Info("Fetch encountered an error.");
    else if (fetch.IsCompleted())
        Log::Info("Fetch completed successfully!");
    // The task's outcome above only picks a log line; what happens next depends on the service's
    // own record of the last fetch.
    const engine::RemoteConfigInfo info = RemoteConfigService::Info();
    switch (info.lastFetchStatus) {
        case engine::FetchStatus::Success:
            // Fetched values take effect only when activated. The continuation captures nothing,
            // so it logs even if the component is gone by then.
            RemoteConfigService::ActivateAsync().ContinueWithOnMainThread(
                [](const engine::ServiceTask<bool>&) {
                    Log::Info(fmt::format("Remote data loaded and ready (last fetch time {}).",
                                          DateText(RemoteConfigService::Info().fetchTimeMilliseconds)));
                });
            break;
        case engine::FetchStatus::Failure:
            if (info.lastFetchFailureReason == engine::FetchFailureReason::Throttled)
                Log::Info("Fetch throttled until " + DateText(info.throttledEndTimeMilliseconds));
            else if (info.lastFetchFailureReason == engine::FetchFailureReason::Error)
                Log::Info("Fetch failed for unknown reason");
            break;
        case engine::FetchStatus::Pending:
            Log::Info("Latest Fetch call still pending.");
            break;
    }
}

void FirebaseInit::DisplayData() {
    Log::Info("Current Data:");
    // A value that cannot be read as a number is logged as 0.
    const auto value = RemoteConfigService::GetValue("show_interstitial_ads_interval").Double();
    Log::Info(fmt::format("config_test_float: {}", value.value_or(0.0)));
}

// Keeps the first successful read for good and falls back to 38 until there is one. The flag is
// set only after GetLong has returned, so a throw leaves it false and the next call tries again:
// if the first read throws and the second gives 45, the calls return 38, 45 and then 45 without
// asking again.
std::int64_t FirebaseInit::GetTimeShowFullAD() {
    if (wasGetFromRemote) return timeAdsGot;
    try {
        const std::int64_t value = RemoteConfigManager::GetLong("interstitial_interval_seconds");
        wasGetFromRemote = true;
        Log::Info(fmt::format("vl{}", value));
        timeAdsGot = value;
    } catch (const std::exception&) {
        timeAdsGot = FALLBACK_TIME_SHOW_FULL_AD;
    }
    return timeAdsGot;
}

// Falls back to level 1 when there is no record, the text is not a JSON object, the member is
// absent, or it is not a whole number: both 3.5 and "3" give 1.
int FirebaseInit::StoredLevel() {
    const std::string text = engine::KeyValueStore::Default().GetString(PROGRESS_KEY, "");
    const nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
    if (record.is_object())
        if (auto it = record.find(PROGRESS_LEVEL); it != record.end() && it->is_number_integer())
            return it->get<int>();
    return 1;
}

// The level is read from storage at the time of the call, so whether progress is saved before or
// after this call decides which level is reported. An exception from analytics also skips the
// tracker, which comes second.
void FirebaseInit::LogLevel(const char* eventName, int trackType) {
    if (!canLog) return;
    try {
        engine::AnalyticsService::LogEvent(eventName, {{"pLevel", static_cast<std::int64_t>(StoredLevel())}});
        // With no tracker present the event goes to analytics alone.
        if (IW3_AdjustTrack* track = IW3_AdjustTrack::Instance.Get())
            track->StartADTracking(static_cast<TypeTrack>(trackType));
    } catch (const std::exception&) {
        // An event that could not be sent is not worth stopping the level for.
    }
}

void FirebaseInit::AddLevelStartLog() {
    LogLevel("level_start", static_cast<int>(TypeTrack::Start));
}

void FirebaseInit::AddLevelFailLog() {
    LogLevel("level_failed", static_cast<int>(TypeTrack::Failed));
}

void FirebaseInit::AddLevelWinLog() {
    LogLevel("level_passed", static_cast<int>(TypeTrack::Passed));
}

void FirebaseInit::AddWatchFullAds() {
    // Carries no level and does not reach the tracker, unlike the level events.
    if (canLog) engine::AnalyticsService::LogEvent("show_interstitial_ads", {});
}

void FirebaseInit::AddWatchRewarded() {
    if (canLog) engine::AnalyticsService::LogEvent("show_rewarded_ads", {});
}
