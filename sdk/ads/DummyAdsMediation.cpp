/*
 * Gives the app-open show its body, which throws std::logic_error whatever the placement.
 */
#include "sdk/ads/DummyAdsMediation.h"

#include <stdexcept>

namespace NimbrelFoundation::Ads {

void DummyAdsMediation::ShowAoa(const std::string&) {
    throw std::logic_error("DummyAdsMediation.ShowAoa is not implemented");
}

}  // namespace NimbrelFoundation::Ads
