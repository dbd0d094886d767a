/*
 * Sends fixed ad events to Firebase and, for most of them, a matching event to the attribution
 * manager under a token from the app settings. The public logging methods only choose the event
 * name and the token; LogWillShow and LogShowSuccess do the Firebase sending. Announcements build
 * their own parameter list, while success reports pass on the caller's. No state is kept here: an
 * event logged before Firebase is ready waits in FirebaseManager's queue.
 */
#include "sdk/services/BuiltinAnalytics.h"

#include "platform/net/Reachability.h"
#include "sdk/services/FirebaseManager.h"
#include "sdk/services/MMPManager.h"
#include "sdk/services/NimbrelAppSettingsLoader.h"

namespace NimbrelFoundation::Analytics {

using Config::NimbrelAppSettingsLoader;
using Firebase::FirebaseManager;
using MMP::MMPManager;

namespace {
// Goes to the loader at each use; no token or record is cached in this code.
const Config::NimbrelAppSettings& Settings() {
    return NimbrelAppSettingsLoader::AppSettings();
}
}  // namespace

void BuiltinAnalytics::LogWillShow(const char* eventName, bool hasAds, const std::string& network,
                                   const std::string& placement, const std::vector<Parameter>& extras) {
    // Sampled when the announcement is made, not when the event leaves FirebaseManager's queue, so
    // "has_internet" describes the moment of the call even if sending comes later.
    const bool internet = engine::Reachability::Current() != engine::NetworkReachability::NotReachable;
    std::vector<Parameter> parameters;
    // Room for the four fixed parameters and the extras at once: two extras reserve six places,
    // and the list never reallocates while it is filled.
    parameters.reserve(4 + extras.size());
    parameters.emplace_back("has_ads", Parameter::BoolText(hasAds));
    parameters.emplace_back("network", network);
    parameters.emplace_back("placement", placement);
    parameters.emplace_back("has_internet", Parameter::BoolText(internet));
    parameters.insert(parameters.end(), extras.begin(), extras.end());
    FirebaseManager::Instance().LogFirebaseEvent(eventName, std::move(parameters));
}

void BuiltinAnalytics::LogWillShowInterstitialAds(bool hasAds, const std::string& network,
                                                  const std::string& placement,
                                                  const std::vector<Parameter>& extras) {
    LogWillShow("will_show_interstitial", hasAds, network, placement, extras);
    // The attribution event carries its token alone; network, placement and extras reach Firebase
    // only.
    MMPManager::Instance().LogEvent(WillShowInterstitialAdsEventToken());
}

void BuiltinAnalytics::LogWillShowRewardedAds(bool hasAds, const std::string& network,
                                              const std::string& placement,
                                              const std::vector<Parameter>& extras) {
    LogWillShow("will_show_rewarded", hasAds, network, placement, extras);
    MMPManager::Instance().LogEvent(WillShowRewardedAdsEventToken());
}

void BuiltinAnalytics::LogWillShowAoa(bool hasAds, const std::string& network, const std::string& placement,
                                      const std::vector<Parameter>& extras) {
    // Firebase only: unlike the interstitial and rewarded announcements, this one has no
    // attribution event.
    LogWillShow("will_show_aoa", hasAds, network, placement, extras);
}

// Takes the list by value and moves it on, so a caller that moves its own list in pays for no
// copy. The attribution event gets none of these parameters.
void BuiltinAnalytics::LogShowSuccess(const char* eventName, std::vector<Parameter> parameters,
                                      const std::string& token) {
    FirebaseManager::Instance().LogFirebaseEvent(eventName, std::move(parameters));
    MMPManager::Instance().LogEvent(token);
}

void BuiltinAnalytics::LogAOAShowSuccess(std::vector<Parameter> parameters) {
    LogShowSuccess("aoa_show_success", std::move(parameters), Settings().AndroidAoaShowSuccessEventToken);
}

void BuiltinAnalytics::LogBannerShowSuccess(std::vector<Parameter> parameters) {
    LogShowSuccess("banner_show_success", std::move(parameters),
                   Settings().AndroidBannerShowSuccessEventToken);
}

void BuiltinAnalytics::LogCollapsibleBannerShowSuccess(std::vector<Parameter> parameters) {
    LogShowSuccess("collap_banner_show_success", std::move(parameters),
                   Settings().AndroidCollapBannerShowSuccessEventToken);
}

void BuiltinAnalytics::LogMrecShowSuccess(std::vector<Parameter> parameters) {
    LogShowSuccess("mrec_show_success", std::move(parameters), Settings().AndroidMrecShowSuccessEventToken);
}

void BuiltinAnalytics::LogInterShowSuccess(std::vector<Parameter> parameters) {
    LogShowSuccess("inter_show_success", std::move(parameters), Settings().AndroidInterShowSuccessEventToken);
}

void BuiltinAnalytics::LogRewardedShowSuccess(std::vector<Parameter> parameters) {
    LogShowSuccess("rewarded_show_success", std::move(parameters),
                   Settings().AndroidRewardedShowSuccessEventToken);
}

void BuiltinAnalytics::LogRewardedInterShowSuccess(std::vector<Parameter> parameters) {
    // Unlike the other show-success reports, this one reads no token from the settings, so
    // changing the tokens there does not affect it.
    LogShowSuccess("rewarded_inter_show_success", std::move(parameters), std::string());
}

void BuiltinAnalytics::LogNativeShowSuccess(std::vector<Parameter> parameters) {
    LogShowSuccess("native_show_success", std::move(parameters),
                   Settings().AndroidNativeShowSuccessEventToken);
}

// Returns a copy, so the caller's text does not depend on the settings record staying as it is.
std::string BuiltinAnalytics::WillShowInterstitialAdsEventToken() {
    return Settings().AndroidWillShowInterstitialEventToken;
}

std::string BuiltinAnalytics::WillShowRewardedAdsEventToken() {
    return Settings().AndroidWillShowRewardedEventToken;
}

}  // namespace NimbrelFoundation::Analytics
