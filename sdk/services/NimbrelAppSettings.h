// The SDK's build-time configuration: ad unit ids of every network, attribution tokens, and the
// address and key of the runtime data, read from the resource "NimbrelAppSettings". The dynamic
// fields start empty and are filled from the runtime data (cached or downloaded); the properties
// give the Android value, dynamic before static. The per-app secret and the XOR key are never
// written to a log.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace NimbrelFoundation::Config {

// Placement name → native ad unit id.
using AdUnitDictionary = std::map<std::string, std::string>;

class NimbrelAppSettings {
public:
    // Server access.
    std::string AndroidAppSecret, IOSAppSecret;
    std::string runtimeUrlAndroid, runtimeUrlIOS;
    std::string runtimeCodeAndroid, runtimeCodeIOS;

    // Dynamic AdMob and Yandex ids, filled from the runtime data.
    std::string AndroidAdmobAppOpenIdDynamic, AndroidAdmobBannerIdDynamic, AndroidAdmobInterstitialIdDynamic,
        AndroidAdmobRewardedIdDynamic, AndroidAdmobRewardedInterstitialIdDynamic, AndroidMrecBannerIdDynamic;
    AdUnitDictionary AndroidAdmobNativeIdsDynamic;
    std::string AndroidYandexAoaAdUnitIdDynamic;
    std::string iOSAdmobAppOpenIdDynamic, iOSAdmobBannerIdDynamic, iOSAdmobInterstitialIdDynamic,
        iOSAdmobRewardedIdDynamic, iOSAdmobRewardedInterstitialIdDynamic, iOSMrecBannerIdDynamic;
    AdUnitDictionary iOSAdmobNativeIdsDynamic;
    std::string iOSYandexAoaAdUnitIdDynamic;

    // Attribution.
    std::string AndroidAdjustToken, AndroidWillShowInterstitialEventToken, AndroidWillShowRewardedEventToken,
        AndroidAoaShowSuccessEventToken, AndroidBannerShowSuccessEventToken, AndroidMrecShowSuccessEventToken,
        AndroidCollapBannerShowSuccessEventToken, AndroidInterShowSuccessEventToken,
        AndroidRewardedShowSuccessEventToken, AndroidNativeShowSuccessEventToken,
        AndroidInAppPurchaseEventToken;
    std::string IOSAdjustToken, IOSWillShowInterstitialEventToken, IOSWillShowRewardedEventToken,
        IOSAoaShowSuccessEventToken, IOSBannerShowSuccessEventToken, IOSCollapBannerShowSuccessEventToken,
        IOSMrecShowSuccessEventToken, IOSInterShowSuccessEventToken, IOSRewardedShowSuccessEventToken,
        IOSNativeShowSuccessEventToken, IOSInAppPurchaseEventToken;
    std::string AppsFlyerDevKey, AppleAppId;

    // Static AdMob ids.
    std::string AndroidAdmobAppId, AndroidAdmobAppOpenId;
    std::vector<std::string> AndroidAdmobAppOpenWaterFall;
    std::string AndroidAdmobBannerId, AndroidAdmobInterstitialId, AndroidAdmobRewardedId,
        AndroidAdmobRewardedInterstitialId, AndroidMrecBannerId;
    AdUnitDictionary AndroidAdmobNativeIds;
    std::string IOSAdmobAppId, IOSAdmobAppOpenId;
    std::vector<std::string> IOSAdmobAppOpenWaterFall;
    std::string IOSAdmobBannerId, IOSAdmobInterstitialId, IOSAdmobRewardedId, IOSAdmobRewardedInterstitialId,
        IOSMrecBannerId;
    AdUnitDictionary IOSAdmobNativeIds;

    // Other networks.
    std::string MaxSdkKey, AndroidMaxBannerAdUnit, AndroidMaxInterstitialAdUnit, AndroidMaxRewardedAdUnit,
        AndroidMaxMrecAdUnit, IOSMaxBannerAdUnit, IOSMaxInterstitialAdUnit, IOSMaxRewardedAdUnit,
        IOSMaxMrecAdUnit;
    std::string AndroidIronSourceDevKey, AndroidIronSourceBannerAdUnit, AndroidIronSourceMrecAdUnit,
        IOSIronSourceDevKey, IOSIronSourceBannerAdUnit, IOSIronSourceMrecAdUnit;
    std::string AndroidYandexAoaAdUnitId, IOSYandexAoaAdUnitId;
    std::string AndroidHuaweiBannerAdUnit, AndroidHuaweiInterstitialAdUnit, AndroidHuaweiRewardedAdUnit,
        AndroidHuaweiRewardedInterstitialAdUnit;
    std::string AndroidAPSAppId, AndroidAPSBannerSlotId, AndroidAPSInterstitialSlotId, IOSAPSAppId,
        IOSAPSBannerSlotId, IOSAPSInterstitialSlotId;

    // Layout.
    bool AdaptiveBannerEnabled = false;

    // The record from its JSON text: an object whose members are the fields by name. A member of
    // the wrong type keeps its default with an error, an unknown member is warned about; `label`
    // names the source. Nothing (with an error) when the text is not a JSON object.
    static std::optional<NimbrelAppSettings> FromJsonText(std::string_view text, std::string_view label);

    // Fills the eight Android dynamic fields from a runtime-data document; a missing member empties
    // its field. False, with nothing changed and the reason logged, when the text is not a JSON
    // object.
    bool ParseAdSettings(std::string_view json);
    // Applies the runtime data cached by an earlier run; a cache that does not decode or parse is
    // ignored with a log line.
    void LoadCachedDynamicID();
    // The dynamic native unit for the placement, else the static one, else the empty text.
    std::string GetAdmobNativeAdUnitForPlacement(const std::string& placement) const;

    const std::string& AppSecret() const { return AndroidAppSecret; }
    const std::string& AdjustToken() const { return AndroidAdjustToken; }
    const std::string& AoaShowSuccessAdjustEventToken() const { return AndroidAoaShowSuccessEventToken; }
    const std::string& BannerShowSuccessAdjustEventToken() const {
        return AndroidBannerShowSuccessEventToken;
    }
    const std::string& CollapBannerShowSuccessAdjustEventToken() const {
        return AndroidCollapBannerShowSuccessEventToken;
    }
    const std::string& MrecShowSuccessAdjustEventToken() const { return AndroidMrecShowSuccessEventToken; }
    const std::string& InterShowSuccessAdjustEventToken() const { return AndroidInterShowSuccessEventToken; }
    const std::string& RewardedShowSuccessAdjustEventToken() const {
        return AndroidRewardedShowSuccessEventToken;
    }
    const std::string& NativeShowSuccessAdjustEventToken() const {
        return AndroidNativeShowSuccessEventToken;
    }
    const std::string& InAppPurchaseAdjustEventToken() const { return AndroidInAppPurchaseEventToken; }
    const std::string& IronSourceBannerAdUnit() const { return AndroidIronSourceBannerAdUnit; }
    const std::string& IronSourceMrecAdUnit() const { return AndroidIronSourceMrecAdUnit; }
    const std::string& YandexAoaAdUnitId() const {
        return Preferred(AndroidYandexAoaAdUnitIdDynamic, AndroidYandexAoaAdUnitId);
    }
    const std::string& AdmobAOAAdUnitId() const {
        return Preferred(AndroidAdmobAppOpenIdDynamic, AndroidAdmobAppOpenId);
    }
    const std::string& AdmobBannerAdUnitId() const {
        return Preferred(AndroidAdmobBannerIdDynamic, AndroidAdmobBannerId);
    }
    const std::string& AdmobInterstitialAdUnitId() const {
        return Preferred(AndroidAdmobInterstitialIdDynamic, AndroidAdmobInterstitialId);
    }
    const std::string& AdmobRewardedAdUnitId() const {
        return Preferred(AndroidAdmobRewardedIdDynamic, AndroidAdmobRewardedId);
    }
    const std::string& AdmobRewardedInterstitialAdUnitId() const {
        return Preferred(AndroidAdmobRewardedInterstitialIdDynamic, AndroidAdmobRewardedInterstitialId);
    }
    const std::string& AdmobMrecBannerAdUnitId() const {
        return Preferred(AndroidMrecBannerIdDynamic, AndroidMrecBannerId);
    }

private:
    static const std::string& Preferred(const std::string& dynamic, const std::string& fixed) {
        return dynamic.empty() ? fixed : dynamic;
    }
};

}  // namespace NimbrelFoundation::Config
