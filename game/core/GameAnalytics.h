// The game's analytics facade: level events to analytics (queued until Firebase is ready) with
// their attribution tokens, user properties, and the rarer tutorial and advertising events.
#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "sdk/services/FirebaseEvent.h"

class GameAnalytics {
public:
    using Parameter = NimbrelFoundation::Firebase::Parameter;

    static constexpr const char* ADJUST_ET_LEVEL_START = "k4rtv9";
    static constexpr const char* ADJUST_ET_LEVEL_FAILED = "m2pdx8";
    static constexpr const char* ADJUST_ET_LEVEL_PASSED = "w9hns3";

    GameAnalytics() = delete;

    static void LogLevelStart(int level);
    static void LogLevelFail(int level);
    static void LogLevelPassed(int level);

    // Any value with a text form: texts as they are, numbers in their shortest exact form,
    // booleans as "True" or "False".
    template <typename T>
    static void LogFirebaseUserProperty(const std::string& userProperty, const T& value) {
        SetUserProperty(userProperty, ToText(value));
    }

    static void LogEventFirebase(const std::string& eventName, std::vector<Parameter> parameters);
    static void LogEventAppsFlyer(const std::string& eventName,
                                  const std::map<std::string, std::string>& parameters);
    static void LogAttRequest(bool approved);
    static void LogLoadingFinished();
    static void LogTutorialBegin();
    static void LogTutorialComplete();
    static void LogWatchRewardAds(const std::string& scenarios, bool hasVideo);
    static void InterstitialAdsImpression(const std::string& scenarios, bool hasVideo, bool internet,
                                          bool shoudShow);

private:
    static void SetUserProperty(const std::string& userProperty, std::string text);
    static void LogLevelEvent(const char* eventName, int level, const char* attributionToken);
    // The networks holding the loaded rewarded and interstitial ads, as the mediation controller
    // names them.
    static std::string LoadedRewardedNetwork();
    static std::string LoadedInterstitialNetwork();

    template <typename T>
    static std::string ToText(const T& value) {
        if constexpr (std::is_same_v<T, bool>)
            return Parameter::BoolText(value);
        else if constexpr (std::is_convertible_v<const T&, std::string_view>)
            return std::string(std::string_view(value));
        else if constexpr (std::is_arithmetic_v<T>)
            return fmt::format("{}", value);
        else
            static_assert(std::is_arithmetic_v<T>, "a user property needs a text, a number or a bool");
    }
};
