// The house-ad list as the ads service sends it, and as it is cached in cross_promotion_ads.json.
#include "fuzz/Fuzz.h"
#include "sdk/ads/CrossPromotionAdManager.h"

INKWARD_FUZZ_TARGET(house_ads, ::fuzz::Seeds{::fuzz::SourceFile("tools/devserver/house-ads.json"), "[]", "[{}]"}) {
    using NimbrelFoundation::CrossPromotion::CrossPromotionAdManager;
    const auto ads = CrossPromotionAdManager::ParseAdList(input);
    if (!ads) return;
    // Every ad comes from an object of its own, and an object takes at least two characters.
    FUZZ_CHECK(ads->size() * 2 <= input.size(), "more ads than the text could hold");
}
