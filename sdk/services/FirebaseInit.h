// The game's older analytics start-up component. It acts only when a scene holds it: its own
// dependency check, a single in-app default that replaces the service's whole table, an uncached
// fetch with a log line for every outcome, and level and ad events sent straight to analytics.
#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/services/ServiceTask.h"

class FirebaseInit : public engine::Behaviour {
public:
    static constexpr std::int64_t FALLBACK_TIME_SHOW_FULL_AD = 38;

    static inline engine::Ref<FirebaseInit> Instance;

    bool canLog = false;
    bool isFirebaseInitialized = false;
    bool wasGetFromRemote = false;
    std::int64_t timeAdsGot = 10;

    void Awake() override;
    bool UsesFrameCallbacks() const override { return false; }

    void FetchMyData();
    void DisplayData();
    std::int64_t GetTimeShowFullAD();

    // Sent only once this component's own check succeeded; errors are dropped.
    void AddLevelStartLog();
    void AddLevelFailLog();
    void AddLevelWinLog();
    void AddWatchFullAds();
    void AddWatchRewarded();

private:
    engine::Routine CheckDependencies();
    void InitializeRemoteConfig();
    void OnFetchEnded(const engine::ServiceTask<>& fetch);
    void LogLevel(const char* eventName, int trackType);
    // The stored current level of the player's progress record.
    static int StoredLevel();
};
