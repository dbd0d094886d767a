/*
 * Presents one house ad in a view. Start asks the manager for an ad a frame later, and
 * OnAdRequestCompleted fills the player and texts. The ad and the enabling may come in either
 * order: _isPresenting and _videoLoaded let whichever is second start the video.
 */
#include "sdk/ads/NBLVideoAdController.h"

#include <random>

#include "platform/device/Application.h"
#include "sdk/ads/CrossPromotionAdManager.h"

namespace NimbrelFoundation::CrossPromotion {

void NBLVideoAdController::Start() {
    StartCoroutine(RequestAdNextFrame());
}

engine::Routine NBLVideoAdController::RequestAdNextFrame() {
    co_await engine::NextFrame{};
    CrossPromotionAdManager::Instance().RequestAd({this, &NBLVideoAdController::OnAdRequestCompleted});
}

void NBLVideoAdController::OnAdRequestCompleted(const NBLAd& ad) {
    _ad = ad;
    if (auto* player = _videoPlayer.Get()) player->SetUrl(ad.videoUrl);
    if (auto* title = _txtTitle.Get()) title->text = ad.title;
    if (!ad.ctaTexts.empty()) {
        static std::mt19937 random(std::random_device{}());
        // Both bounds are inclusive, hence the minus one, which would wrap around for an empty
        // list.
        std::uniform_int_distribution<std::size_t> pick(0, ad.ctaTexts.size() - 1);
        if (auto* cta = _txtCta.Get()) cta->text = ad.ctaTexts[pick(random)];
    }
    if (_isPresenting) Play();
    _videoLoaded = true;
}

void NBLVideoAdController::Play() {
    if (auto* player = _videoPlayer.Get()) player->Play();
    ReportImpression();
}

void NBLVideoAdController::OnEnable() {
    _isPresenting = true;
    if (_videoLoaded) Play();
}

void NBLVideoAdController::OnDisable() {
    _isPresenting = false;
    if (auto* player = _videoPlayer.Get()) player->Pause();
}

void NBLVideoAdController::ReportImpression() {
    // One impression for each controller, however often the view is enabled again.
    if (_impressionReported || !_ad) return;
    CrossPromotionAdManager::Instance().ReportImpression(*_ad, _placement);
    _impressionReported = true;
}

void NBLVideoAdController::OnCtaClick() {
    // Without a tracking address the click is neither reported nor opened.
    if (!_ad || _ad->trackingUrl.empty()) return;
    CrossPromotionAdManager& manager = CrossPromotionAdManager::Instance();
    manager.ReportClick(*_ad, _placement);
    engine::Application::OpenURL(manager.GetContextTrackingUrl(*_ad, _placement));
}

// Builds the same target and method pair as RequestAdNextFrame, so a request still waiting
// compares equal and is taken back.
void NBLVideoAdController::OnDestroy() {
    CrossPromotionAdManager::Instance().RemovePendingListener(
        {this, &NBLVideoAdController::OnAdRequestCompleted});
}

}  // namespace NimbrelFoundation::CrossPromotion
