// Awaited waits and routines are named locals: g++ 12 destroys a temporary in a co_await operand
// twice when it owns heap memory.
#include "sdk/services/NimbrelSDK.h"

#include "platform/engine/Engine.h"
#include "platform/net/Reachability.h"
#include "platform/services/DateTime.h"
#include "sdk/ads/AdsMediationController.h"
#include "sdk/services/NBLData.h"
#include "sdk/services/NBLMainThreadDispatcher.h"
#include "sdk/services/NimbrelAppSettingUtils.h"
#include "sdk/services/NimbrelAppSettingsLoader.h"
#include "sdk/services/RestClient.h"

namespace NimbrelFoundation {

using Config::NimbrelAppSettingsLoader;
using Data::NBLData;
using engine::DateTime;

void NimbrelSDK::Awake() {
    // Kept from the start, not only from Init: the first scene is left long before a slow download
    // ends, and the download must not end with it.
    engine::DontDestroyOnLoad(gameObject());
    // Service callbacks may reach the dispatcher from other threads before Init runs; it must have
    // been created here, on the main thread.
    Common::NBLMainThreadDispatcher::Instance();

    const DateTime last = NBLData::LastSuccessLoadDynamicID();
    const DateTime now = DateTime::Now();
    NimbrelAppSettingsLoader::AppSettings().LoadCachedDynamicID();
    if ((now - last).TotalHours() > RUNTIME_DATA_MAX_AGE_HOURS)
        StartCoroutine(LoadDynamicData([this] { Init(); }));
    else
        Init();
}

engine::Routine NimbrelSDK::LoadDynamicData(std::function<void()> onComplete) {
    _isRuntimeApiLoaded = false;
    if (engine::Reachability::Current() != engine::NetworkReachability::NotReachable) {
        const Config::NimbrelAppSettings& settings = NimbrelAppSettingsLoader::AppSettings();
        engine::Routine load = Config::NimbrelAppSettingUtils::LoadRuntimeData(
            settings.runtimeUrlAndroid, settings.runtimeCodeAndroid, RUNTIME_DATA_TIMEOUT_SECONDS);
        co_await std::move(load);
    }
    _isRuntimeApiLoaded = true;
    if (onComplete) onComplete();
    co_await engine::NextFrame{};
}

void NimbrelSDK::Init() {
    _adsMediationController = Ads::AdsMediationController::Instance();
    _mainThreadDispatcher = Common::NBLMainThreadDispatcher::Instance();
    if (NBLData::FirstOpenDate() == DateTime::MinValue()) NBLData::SetFirstOpenDate(DateTime::Now());
    engine::DontDestroyOnLoad(gameObject());
    if (!GetComponent<Network::RestClient>()) gameObject()->AddComponent<Network::RestClient>();
}

}  // namespace NimbrelFoundation
