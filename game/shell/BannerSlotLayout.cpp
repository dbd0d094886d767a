// Polled once a frame: screens push and pop their wishes at any time, networks size their views
// when asked and the ads layer learns a height with each load, and the canvas scale follows the
// window. Nothing is recomputed while these stay as they were.
#include "game/shell/BannerSlotLayout.h"

#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "sdk/ads/AdsMediationController.h"
#include "sdk/services/PlatformUtil.h"

using NimbrelFoundation::Ads::AdsMediationController;
using NimbrelFoundation::Ads::BannerPosition;

namespace {

bool AtTop(BannerPosition p) {
    return p == BannerPosition::Top || p == BannerPosition::TopLeft || p == BannerPosition::TopRight;
}

bool AtBottom(BannerPosition p) {
    return p == BannerPosition::Bottom || p == BannerPosition::BottomLeft || p == BannerPosition::BottomRight;
}

}  // namespace

void BannerSlotLayout::Awake() {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(transform())) {
        _baseAnchoredPosition = rect->GetAnchoredPosition();
        _baseSizeDelta = rect->GetSizeDelta();
    }
}

float BannerSlotLayout::StandardBannerPixels() {
    // The same integer sum the networks size a plain banner by, so a standard one lands exactly here.
    return static_cast<float>(NimbrelFoundation::Util::PlatformUtil::getDpi() * STANDARD_BANNER_DP / 160);
}

float BannerSlotLayout::AdPixels() const {
    const AdsMediationController* ads = AdsMediationController::Existing();
    if (!ads) return 0;
    const auto& wishes = mrec ? ads->MrecAppearances() : ads->BannerAppearances();
    if (wishes.empty() || !wishes.back().isShown) return 0;
    const BannerPosition at = wishes.back().position;
    if (top ? !AtTop(at) : !AtBottom(at)) return 0;
    if (mrec) return ads->MrecHeightInPixels();
    // Room from the request on, loaded or not, or the screen jumps under the player's finger when
    // the banner comes in. The ads layer marks the banner showing when asked, not when loaded; a
    // request made while banners are switched off leaves it hidden.
    if (!ads->IsBannerShowing()) return 0;
    // The network serving it sizes its view when asked, before the load; the height the ads layer
    // reports is only the one of the last banner loaded.
    if (const auto* network = ads->BannerMediation(); network && network->BannerHeightInPixels() > 0)
        return network->BannerHeightInPixels();
    if (ads->BannerHeightInPixels() > 0) return ads->BannerHeightInPixels();
    return StandardBannerPixels();
}

void BannerSlotLayout::LateUpdate() {
    const float pixels = AdPixels();
    const int width = engine::Screen::width(), height = engine::Screen::height();
    if (pixels == _appliedPixels && width == _appliedScreenWidth && height == _appliedScreenHeight) return;
    _appliedPixels = pixels;
    _appliedScreenWidth = width;
    _appliedScreenHeight = height;
    auto* rect = dynamic_cast<engine::RectTransform*>(transform());
    const engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    Apply(pixels > 0 ? pixels / scale + margin : 0);
}

void BannerSlotLayout::OnDisable() {
    // Shown again, the screen lays itself out afresh.
    _appliedPixels = -1;
}

void BannerSlotLayout::Apply(float units) {
    auto* rect = dynamic_cast<engine::RectTransform*>(transform());
    if (!rect) return;
    _appliedUnits = units;
    const float away = top ? -units : units;
    if (rect->anchorMin.y != rect->anchorMax.y) {
        // Stretched: the edge at the ad moves, the other one stays.
        const float pivotShare = top ? rect->pivot.y : 1 - rect->pivot.y;
        rect->SetSizeDelta({_baseSizeDelta.x, _baseSizeDelta.y - units});
        rect->SetAnchoredPosition({_baseAnchoredPosition.x, _baseAnchoredPosition.y + away * pivotShare});
    } else {
        rect->SetAnchoredPosition({_baseAnchoredPosition.x, _baseAnchoredPosition.y + away});
    }
}
