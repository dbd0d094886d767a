// The one door through which every adapter reports the revenue of an impression to analytics.
#pragma once

#include <vector>

#include "sdk/services/FirebaseEvent.h"

namespace NimbrelFoundation::Ads {

class FirebaseAdsRevenueLogger {
public:
    static constexpr const char* ADS_PAID = "ad_impression";
    static constexpr const char* INTERSTITIAL_ADS_PAID = "interstitial_ads_paid";
    static constexpr const char* REWARDED_ADS_PAID = "rewarded_ads_paid";

    FirebaseAdsRevenueLogger() = delete;

    // Any thread: sends "ad_impression" with the parameters as given.
    static void LogAdsRevenueEvent(std::vector<Firebase::Parameter> parameters);
};

}  // namespace NimbrelFoundation::Ads
