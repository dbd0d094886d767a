// The one component through which placements reach the ad networks. This build has no network
// adapters yet: nothing is ever loaded, so every placement ends in its not-available outcome, and a
// show request that slips through fails at once rather than never completing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace NimbrelFoundation::Ads {

class AdsMediationController : public engine::Behaviour {
public:
    static constexpr const char* AD_NETWORK_NAME_NONE = "none";
    static constexpr const char* OBJECT_NAME = "AdsMediationController";

    // The existing controller, else one found in the loaded scenes, else a new persistent object
    // named after the class. Null only when no engine is running.
    static AdsMediationController* Instance();

    static bool IsFullscreenAdsShowing() { return s_isFullScreenAdsShowing; }
    static std::int64_t LastFullscreenAdsShown() { return s_lastFullscreenAdsShown; }

    bool IsRewardedAvailable() const;
    // The network that holds the loaded rewarded video.
    std::string LoadedRewardedNetwork() const;
    // Exactly one of the two callbacks follows; onFinished(true) only when a reward was reported.
    void ShowRewardedAds(const std::string& placement, std::function<void()> onShowFailed,
                         std::function<void(bool)> onFinished);

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<AdsMediationController> s_instance;
    static inline bool s_isFullScreenAdsShowing = false;
    static inline std::int64_t s_lastFullscreenAdsShown = 0;

    bool gotRewarded = false;
    std::function<void()> onRewardedShowFailed;
    std::function<void(bool)> onRewardedFinished;
};

}  // namespace NimbrelFoundation::Ads
