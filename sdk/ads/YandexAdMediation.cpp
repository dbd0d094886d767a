/*
 * Takes one app-open ad from load through show to disposal. InitAoa opens the gate for LoadAoa,
 * whose successful result stores the ad's id in _appOpenAd; ShowAoa reads that id, and the closed
 * or failed callback clears it, with 0 meaning that no ad is held. An impression reported in
 * between becomes a revenue event if its JSON has a usable amount. Callbacks hold the adapter
 * weakly and do nothing once it is gone.
 */
#include "sdk/ads/YandexAdMediation.h"

#include <utility>

#include "sdk/ads/FirebaseAdsRevenueLogger.h"
#include "sdk/ads/YandexAdImpressionData.h"
#include "sdk/services/NDebug.h"
#include "sdk/services/NimbrelAppSettingsLoader.h"

namespace NimbrelFoundation::Ads {

using Common::NDebug;

void YandexAdMediation::Init() {
    engine::AdNetworkService::Attach();
}

std::string YandexAdMediation::AoaAdUnitId() {
    const Config::NimbrelAppSettings& settings = Config::NimbrelAppSettingsLoader::AppSettings();
    return settings.AndroidYandexAoaAdUnitIdDynamic.empty() ? settings.AndroidYandexAoaAdUnitId
                                                            : settings.AndroidYandexAoaAdUnitIdDynamic;
}

void YandexAdMediation::InitAoa() {
    // Only raises the flag that LoadAoa checks; no request goes out here.
    _appOpenAdLoader = true;
}

void YandexAdMediation::LoadAoa() {
    if (!_appOpenAdLoader) {
        NDebug::LogWarning("Yandex: an app-open load was asked for before InitAoa; nothing is loaded");
        return;
    }
    const std::weak_ptr<YandexAdMediation> weak = WeakSelf<YandexAdMediation>();
    Network().Load(engine::AdFormat::AppOpen, AoaAdUnitId(), [weak](const engine::AdLoadResult& result) {
        auto self = weak.lock();
        if (!self) return;
        if (result.ok())
            self->OnLoaderLoaded(result.adId);
        else
            self->InvokeOnAoaLoadFailed();
    });
}

void YandexAdMediation::OnLoaderLoaded(std::uint64_t ad) {
    // Stored before the event goes out, so a listener that asks IsAoaAvailable or calls ShowAoa
    // finds the ad.
    _appOpenAd = ad;
    InvokeOnAoaLoaded();
}

void YandexAdMediation::DestroyAd(std::uint64_t ad) {
    Network().Destroy(ad);
    std::uint64_t expected = ad;
    // Clears the slot only if it still holds this ad: if a load has put 9 in place of 7 meanwhile,
    // destroying 7 leaves 9 ready to show.
    _appOpenAd.compare_exchange_strong(expected, 0);
}

void YandexAdMediation::ShowAoa(const std::string& placement) {
    SetCurrentAoaPlacement(placement);
    // Read once, so the check, the show and the callbacks work on the same ad even if a load
    // stores another id meanwhile.
    const std::uint64_t ad = _appOpenAd.load();
    if (ad == 0) {
        // Nothing to show still ends the request, so its caller is never left waiting.
        InvokeOnAoaDisplayFailed();
        return;
    }
    const std::weak_ptr<YandexAdMediation> weak = WeakSelf<YandexAdMediation>();
    engine::AdShowCallbacks callbacks;
    callbacks.onImpression = [weak](const engine::AdImpression& impression) {
        if (auto self = weak.lock()) self->OnImpression(impression.ToJsonText());
    };
    callbacks.onClosed = [weak, ad] {
        auto self = weak.lock();
        if (!self) return;
        // Destroyed before the closed event, so a listener that loads or checks for the next ad
        // does not find the spent one.
        self->DestroyAd(ad);
        self->InvokeOnAoaClosed();
    };
    callbacks.onShowFailed = [weak, ad](const engine::AdError&) {
        auto self = weak.lock();
        if (!self) return;
        self->DestroyAd(ad);
        self->InvokeOnAoaDisplayFailed();
    };
    Network().Show(ad, placement, std::move(callbacks));
}

std::vector<BaseAdsMediation::Parameter> YandexAdMediation::ImpressionParameters(
    double value, const std::string& placement) {
    std::vector<Parameter> parameters;
    parameters.reserve(7);
    parameters.emplace_back("ad_platform", PLATFORM);
    parameters.emplace_back("ad_source", PLATFORM);
    parameters.emplace_back("ad_unit_name", "app_open");
    parameters.emplace_back("ad_format", "app_open");
    parameters.emplace_back("currency", "USD");
    parameters.emplace_back("value", value);
    parameters.emplace_back("placement", placement);
    return parameters;
}

void YandexAdMediation::OnImpression(const std::string& impressionJson) {
    const YandexAdImpressionData data = YandexAdImpressionData::FromJsonText(impressionJson);
    if (!data.revenue_USD.empty()) {
        // The test is for a parsed value, not for a positive one: "0" gives an amount of 0.0,
        // which is still reported.
        if (const auto value = YandexAdImpressionData::ParseRevenue(data.revenue_USD))
            FirebaseAdsRevenueLogger::LogAdsRevenueEvent(ImpressionParameters(*value, CurrentAoaPlacement()));
        else
            NDebug::LogWarning(
                NDebug::Format("Yandex: impression revenue \"{0}\" is not a number; no revenue is "
                               "reported",
                               data.revenue_USD));
    }
    LogAoaShowSuccessEvent();
}

}  // namespace NimbrelFoundation::Ads
