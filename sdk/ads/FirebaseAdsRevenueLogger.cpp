/*
 * Passes a caller's analytics parameters, moved rather than copied, to the Firebase manager under
 * the name "ad_impression".
 */
#include "sdk/ads/FirebaseAdsRevenueLogger.h"

#include <utility>

#include "sdk/services/FirebaseManager.h"

namespace NimbrelFoundation::Ads {

void FirebaseAdsRevenueLogger::LogAdsRevenueEvent(std::vector<Firebase::Parameter> parameters) {
    Firebase::FirebaseManager::Instance().LogFirebaseEvent(ADS_PAID, std::move(parameters));
}

}  // namespace NimbrelFoundation::Ads
