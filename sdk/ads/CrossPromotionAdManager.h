// House ads for the maker's other apps: the ad list from the maker's ads service (kept in
// "cross_promotion_ads.json" for runs without a network), one ad handed to each view that asks,
// impression and click reports, and the click-through address with its context. Main thread.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Object.h"
#include "sdk/ads/NBLAd.h"

// The ads service's address, a build setting of the SDK.
#ifndef INKWARD_CROSS_PROMOTION_HOST
#define INKWARD_CROSS_PROMOTION_HOST "https://ads.nimbrel.com"
#endif

namespace NimbrelFoundation::CrossPromotion {

// A waiting request: a member function of a target, so the same pair can be taken back.
class AdRequestCallback {
public:
    template <typename T>
    AdRequestCallback(T* target, void (T::*method)(const NBLAd&)) : _target(target) {
        static_assert(sizeof(method) <= sizeof(_method));
        std::memcpy(_method.data(), &method, sizeof(method));
        if constexpr (std::is_base_of_v<engine::Object, T>)
            _life = static_cast<engine::Object*>(target)->Life();
        _call = [target, method](const NBLAd& ad) { (target->*method)(ad); };
    }
    // A free-standing callback, equal only to itself.
    explicit AdRequestCallback(std::function<void(const NBLAd&)> call);

    bool operator==(const AdRequestCallback& other) const {
        return _target == other._target && _method == other._method;
    }
    // Nothing when its target is gone.
    void operator()(const NBLAd& ad) const;

private:
    const void* _target = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> _method{};
    std::shared_ptr<engine::LifeToken> _life;
    std::function<void(const NBLAd&)> _call;
};

class CrossPromotionAdManager {
public:
    static constexpr const char* ADS_PATH = "/v1/cross-promotion/ads";
    static constexpr const char* AD_ACTION_PATH = "/v1/cross-promotion/data";
    static constexpr const char* CACHE_FILE_NAME = "cross_promotion_ads.json";

    // Both endpoints on the service's host.
    static std::string ADS_URL();
    static std::string AD_ACTION_URL();
    static std::string Host();
    // Local play and tests point the module at another host; empty goes back to the build's.
    static void SetHost(std::string host);

    static CrossPromotionAdManager& Instance();

    std::string CacheFilePath() const;
    bool IsLoading() const { return _adLoading; }
    // Null while no list is held; an empty list once an empty one came.
    const std::vector<NBLAd>* Ads() const { return _ads ? &*_ads : nullptr; }

    void Initialize();
    // Hands one ad to `callback`, now when a list is held, else when one arrives.
    void RequestAd(AdRequestCallback callback);
    // Takes back one waiting request equal to `callback`.
    void RemovePendingListener(const AdRequestCallback& callback);
    void ReportImpression(const NBLAd& ad, const std::string& placement);
    void ReportClick(const NBLAd& ad, const std::string& placement);
    // The ad's tracking address, then "&adgroup=" and the escaped "id;package;placement".
    std::string GetContextTrackingUrl(const NBLAd& ad, const std::string& placement) const;

    // The list from its text: nothing when the text is not a JSON array of ad objects.
    static std::optional<std::vector<NBLAd>> ParseAdList(std::string_view text);
    // Form escaping: a space becomes "+", bytes outside 32..126 and the reserved characters become a
    // percent sign and two lower-case hexadecimal digits.
    static std::string EscapeUrlText(std::string_view text);

    // A fresh instance for the next test, with its random picks seeded.
    static void ResetForTests(std::uint32_t seed = 1);

private:
    CrossPromotionAdManager();

    void LoadAds();
    void LoadFromCloud(std::function<void(bool)> onDone);
    void OnAdReady();
    void TryLoadFromCache();
    void PickRandomAd(const AdRequestCallback& callback);
    void Report(bool impression, const NBLAd& ad, const std::string& placement);

    static std::unique_ptr<CrossPromotionAdManager> s_instance;
    static std::mutex s_lockObj;

    bool _adLoading = false;
    bool _initialized = false;
    std::vector<AdRequestCallback> _pendingAdRequestActions;
    std::optional<std::vector<NBLAd>> _ads;
    std::mt19937 _random;
};

}  // namespace NimbrelFoundation::CrossPromotion
