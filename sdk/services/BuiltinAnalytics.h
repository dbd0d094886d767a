// The SDK's fixed advertising events: the announcements just before a full-screen ad is shown and
// the show-success reports of the network adapters, most mirrored as attribution events whose
// tokens come from the app settings record (an empty token sends no attribution event).
#pragma once

#include <string>
#include <vector>

#include "sdk/services/FirebaseEvent.h"

namespace NimbrelFoundation::Analytics {

class BuiltinAnalytics {
public:
    using Parameter = Firebase::Parameter;

    BuiltinAnalytics() = delete;

    // Parameters in order: "has_ads", "network", "placement", "has_internet" (as "True"/"False"),
    // then the extras. Main thread.
    static void LogWillShowInterstitialAds(bool hasAds, const std::string& network,
                                           const std::string& placement,
                                           const std::vector<Parameter>& extras = {});
    static void LogWillShowRewardedAds(bool hasAds, const std::string& network, const std::string& placement,
                                       const std::vector<Parameter>& extras = {});
    static void LogWillShowAoa(bool hasAds, const std::string& network, const std::string& placement,
                               const std::vector<Parameter>& extras = {});

    // The caller's parameters unchanged. Any thread (ad networks report on their own).
    static void LogAOAShowSuccess(std::vector<Parameter> parameters);
    static void LogBannerShowSuccess(std::vector<Parameter> parameters);
    static void LogCollapsibleBannerShowSuccess(std::vector<Parameter> parameters);
    static void LogMrecShowSuccess(std::vector<Parameter> parameters);
    static void LogInterShowSuccess(std::vector<Parameter> parameters);
    static void LogRewardedShowSuccess(std::vector<Parameter> parameters);
    static void LogRewardedInterShowSuccess(std::vector<Parameter> parameters);
    static void LogNativeShowSuccess(std::vector<Parameter> parameters);

    static std::string WillShowInterstitialAdsEventToken();
    static std::string WillShowRewardedAdsEventToken();

private:
    static void LogWillShow(const char* eventName, bool hasAds, const std::string& network,
                            const std::string& placement, const std::vector<Parameter>& extras);
    static void LogShowSuccess(const char* eventName, std::vector<Parameter> parameters,
                               const std::string& token);
};

}  // namespace NimbrelFoundation::Analytics
