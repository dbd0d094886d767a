// Mediation without network adapters: the singleton access and the rewarded operations the
// placements call, answering as a controller whose networks have nothing loaded.
#include "sdk/ads/AdsMediationController.h"

#include <chrono>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace NimbrelFoundation::Ads {

namespace {

std::int64_t NowMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

AdsMediationController* AdsMediationController::Instance() {
    if (auto* existing = s_instance.Get()) return existing;
    if (!engine::Engine::Exists()) return nullptr;
    engine::Engine& eng = engine::Engine::Current();
    if (auto* found = eng.FindObjectOfType<AdsMediationController>()) {
        s_instance = found;
        return found;
    }
    engine::GameObject* object = eng.CreateGameObject(OBJECT_NAME);
    auto* created = object->AddComponent<AdsMediationController>();
    s_instance = created;
    return created;
}

void AdsMediationController::Awake() {
    if (!s_instance) s_instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void AdsMediationController::OnDestroy() {
    if (s_instance.Get() == this) s_instance.Reset();
}

bool AdsMediationController::IsRewardedAvailable() const {
    return false;
}

std::string AdsMediationController::LoadedRewardedNetwork() const {
    return AD_NETWORK_NAME_NONE;
}

void AdsMediationController::ShowRewardedAds(const std::string& /*placement*/,
                                             std::function<void()> onShowFailed,
                                             std::function<void(bool)> onFinished) {
    gotRewarded = false;
    onRewardedShowFailed = std::move(onShowFailed);
    onRewardedFinished = std::move(onFinished);
    // With no network to present the video this is a display failure, reported at once so the
    // caller's flow always continues.
    s_lastFullscreenAdsShown = NowMilliseconds();
    s_isFullScreenAdsShowing = false;
    onRewardedFinished = nullptr;
    if (auto failed = std::exchange(onRewardedShowFailed, nullptr)) failed();
}

}  // namespace NimbrelFoundation::Ads
