// Level events carry the level as a 64-bit integer; boolean parameters go as "True"/"False".
#include "game/core/GameAnalytics.h"

#include "platform/net/Reachability.h"
#include "sdk/ads/AdsMediationController.h"
#include "sdk/services/FirebaseManager.h"
#include "sdk/services/MMPManager.h"

using NimbrelFoundation::Firebase::FirebaseManager;
using NimbrelFoundation::MMP::MMPManager;

namespace {

// Every reachability state other than NotReachable gives "True", and the state is read anew on
// each call.
const char* InternetText() {
    return GameAnalytics::Parameter::BoolText(engine::Reachability::Current() !=
                                              engine::NetworkReachability::NotReachable);
}

}  // namespace

// Reports one level event to two services: Firebase gets the event name and the level, while the
// attribution side gets only the token and so never learns which level it was. The three public
// level methods differ only in the name and token they pass here.
void GameAnalytics::LogLevelEvent(const char* eventName, int level, const char* attributionToken) {
    FirebaseManager::Instance().LogFirebaseEvent(eventName, {{"level", static_cast<std::int64_t>(level)}});
    MMPManager::Instance().LogEvent(attributionToken);
}

void GameAnalytics::LogLevelStart(int level) {
    LogLevelEvent("level_start", level, ADJUST_ET_LEVEL_START);
}

void GameAnalytics::LogLevelFail(int level) {
    LogLevelEvent("level_fail", level, ADJUST_ET_LEVEL_FAILED);
}

void GameAnalytics::LogLevelPassed(int level) {
    LogLevelEvent("level_pass", level, ADJUST_ET_LEVEL_PASSED);
}

// The one way out for user properties: the header's LogFirebaseUserProperty template turns its
// value into text first, which keeps the Firebase manager out of the header.
void GameAnalytics::SetUserProperty(const std::string& userProperty, std::string text) {
    FirebaseManager::Instance().SetFirebaseProperty(userProperty, std::move(text));
}

void GameAnalytics::LogEventFirebase(const std::string& eventName, std::vector<Parameter> parameters) {
    FirebaseManager::Instance().LogFirebaseEvent(eventName, std::move(parameters));
}

void GameAnalytics::LogEventAppsFlyer(const std::string&, const std::map<std::string, std::string>&) {}

void GameAnalytics::LogAttRequest(bool approved) {
    LogEventFirebase("att_request", {{"approved", Parameter::BoolText(approved)}});
}

// The value is the literal lower-case "true", not the "True" that BoolText gives, so a query on
// this parameter has to match that spelling.
void GameAnalytics::LogLoadingFinished() {
    LogEventFirebase("loading_finish", {{"finish", "true"}});
}

void GameAnalytics::LogTutorialBegin() {
    LogEventFirebase("tutorial_begin", {{"tutorial_begin", "tutorial_begin"}});
}

void GameAnalytics::LogTutorialComplete() {
    LogEventFirebase("tutorial_complete", {{"tutorial_complete", "tutorial_complete"}});
}

// Connection and ad network are looked up while the event is built, so they describe the moment of
// this call; hasVideo is the caller's own finding and is not checked against the network name.
void GameAnalytics::LogWatchRewardAds(const std::string& scenarios, bool hasVideo) {
    LogEventFirebase("show_rewarded_ads", {{"scenarios", scenarios},
                                           {"has_video", Parameter::BoolText(hasVideo)},
                                           {"internet_available", InternetText()},
                                           {"network", LoadedRewardedNetwork()}});
}

// Unlike the rewarded event, the connection state comes from the caller here; only the network
// name is looked up during the call.
void GameAnalytics::InterstitialAdsImpression(const std::string& scenarios, bool hasVideo, bool internet,
                                              bool shoudShow) {
    LogEventFirebase("show_interstitial_ads", {{"scenarios", scenarios},
                                               {"has_video", Parameter::BoolText(hasVideo)},
                                               {"internet_available", Parameter::BoolText(internet)},
                                               {"network", LoadedInterstitialNetwork()},
                                               {"should_show", Parameter::BoolText(shoudShow)}});
}

// Without a mediation controller the answer is the controller's own name for no network, so the
// event still carries its "network" parameter.
std::string GameAnalytics::LoadedRewardedNetwork() {
    auto* mediation = NimbrelFoundation::Ads::AdsMediationController::Instance();
    return mediation ? mediation->LoadedRewardedNetwork()
                     : std::string(NimbrelFoundation::Ads::AdsMediationController::AD_NETWORK_NAME_NONE);
}

// Same fallback as for rewarded ads, but asks for the network of the interstitial.
std::string GameAnalytics::LoadedInterstitialNetwork() {
    auto* mediation = NimbrelFoundation::Ads::AdsMediationController::Instance();
    return mediation ? mediation->LoadedInterstitialNetwork()
                     : std::string(NimbrelFoundation::Ads::AdsMediationController::AD_NETWORK_NAME_NONE);
}
