// One screen's wish for the banner (or the MREC): which object asks, where, and whether it wants
// the ad shown. The last wish on a stack decides.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "sdk/ads/BannerPosition.h"

namespace NimbrelFoundation::Ads {

struct BannerAppearance {
    BannerAppearance(engine::GameObject* owner, BannerPosition bannerPosition, bool shown, bool collapsible)
        : ownerObject(owner), position(bannerPosition), isShown(shown), showCollapsibleBanner(collapsible) {}

    engine::Ref<engine::GameObject> ownerObject;
    BannerPosition position;
    bool isShown;
    bool showCollapsibleBanner;
};

}  // namespace NimbrelFoundation::Ads
