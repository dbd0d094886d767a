// The record's fields by name, read member by member so one bad value spoils only itself. Error
// lines name the field and the expected type, never the value: some fields are secrets.
#include "sdk/services/NimbrelAppSettings.h"

#include <nlohmann/json.hpp>
#include <variant>

#include "platform/engine/JsonText.h"
#include "sdk/services/NBLData.h"
#include "sdk/services/NDebug.h"
#include "sdk/services/NimbrelAppSettingUtils.h"
#include "sdk/services/TextEncoding.h"

namespace NimbrelFoundation::Config {

using Common::NDebug;
using Json = nlohmann::json;
using S = NimbrelAppSettings;

namespace {

using Member =
    std::variant<std::string S::*, std::vector<std::string> S::*, AdUnitDictionary S::*, bool S::*>;

// One row of the table that ties a JSON key to the member it fills. The macro below makes both
// from one word, so renaming a member also changes the key that is accepted for it.
struct Field {
    const char* name;
    Member member;
};

// clang-format off
#define INKWARD_FIELD(name) Field{#name, &S::name}
// clang-format on

const std::vector<Field>& Fields() {
    // Built on the first call and kept for the whole run, so pointers to its rows stay valid. A
    // member without a row here cannot be set from JSON: its key is reported as unknown.
    static const std::vector<Field> fields = {
        INKWARD_FIELD(AndroidAppSecret),
        INKWARD_FIELD(IOSAppSecret),
        INKWARD_FIELD(runtimeUrlAndroid),
        INKWARD_FIELD(runtimeUrlIOS),
        INKWARD_FIELD(runtimeCodeAndroid),
        INKWARD_FIELD(runtimeCodeIOS),
        INKWARD_FIELD(AndroidAdmobAppOpenIdDynamic),
        INKWARD_FIELD(AndroidAdmobBannerIdDynamic),
        INKWARD_FIELD(AndroidAdmobInterstitialIdDynamic),
        INKWARD_FIELD(AndroidAdmobRewardedIdDynamic),
        INKWARD_FIELD(AndroidAdmobRewardedInterstitialIdDynamic),
        INKWARD_FIELD(AndroidMrecBannerIdDynamic),
        INKWARD_FIELD(AndroidAdmobNativeIdsDynamic),
        INKWARD_FIELD(AndroidYandexAoaAdUnitIdDynamic),
        INKWARD_FIELD(iOSAdmobAppOpenIdDynamic),
        INKWARD_FIELD(iOSAdmobBannerIdDynamic),
        INKWARD_FIELD(iOSAdmobInterstitialIdDynamic),
        INKWARD_FIELD(iOSAdmobRewardedIdDynamic),
        INKWARD_FIELD(iOSAdmobRewardedInterstitialIdDynamic),
        INKWARD_FIELD(iOSMrecBannerIdDynamic),
        INKWARD_FIELD(iOSAdmobNativeIdsDynamic),
        INKWARD_FIELD(iOSYandexAoaAdUnitIdDynamic),
        INKWARD_FIELD(AndroidAdjustToken),
        INKWARD_FIELD(AndroidWillShowInterstitialEventToken),
        INKWARD_FIELD(AndroidWillShowRewardedEventToken),
        INKWARD_FIELD(AndroidAoaShowSuccessEventToken),
        INKWARD_FIELD(AndroidBannerShowSuccessEventToken),
        INKWARD_FIELD(AndroidMrecShowSuccessEventToken),
        INKWARD_FIELD(AndroidCollapBannerShowSuccessEventToken),
        INKWARD_FIELD(AndroidInterShowSuccessEventToken),
        INKWARD_FIELD(AndroidRewardedShowSuccessEventToken),
        INKWARD_FIELD(AndroidNativeShowSuccessEventToken),
        INKWARD_FIELD(AndroidInAppPurchaseEventToken),
        INKWARD_FIELD(IOSAdjustToken),
        INKWARD_FIELD(IOSWillShowInterstitialEventToken),
        INKWARD_FIELD(IOSWillShowRewardedEventToken),
        INKWARD_FIELD(IOSAoaShowSuccessEventToken),
        INKWARD_FIELD(IOSBannerShowSuccessEventToken),
        INKWARD_FIELD(IOSCollapBannerShowSuccessEventToken),
        INKWARD_FIELD(IOSMrecShowSuccessEventToken),
        INKWARD_FIELD(IOSInterShowSuccessEventToken),
        INKWARD_FIELD(IOSRewardedShowSuccessEventToken),
        INKWARD_FIELD(IOSNativeShowSuccessEventToken),
        INKWARD_FIELD(IOSInAppPurchaseEventToken),
        INKWARD_FIELD(AppsFlyerDevKey),
        INKWARD_FIELD(AppleAppId),
        INKWARD_FIELD(AndroidAdmobAppId),
        INKWARD_FIELD(AndroidAdmobAppOpenId),
        INKWARD_FIELD(AndroidAdmobAppOpenWaterFall),
        INKWARD_FIELD(AndroidAdmobBannerId),
        INKWARD_FIELD(AndroidAdmobInterstitialId),
        INKWARD_FIELD(AndroidAdmobRewardedId),
        INKWARD_FIELD(AndroidAdmobRewardedInterstitialId),
        INKWARD_FIELD(AndroidMrecBannerId),
        INKWARD_FIELD(AndroidAdmobNativeIds),
        INKWARD_FIELD(IOSAdmobAppId),
        INKWARD_FIELD(IOSAdmobAppOpenId),
        INKWARD_FIELD(IOSAdmobAppOpenWaterFall),
        INKWARD_FIELD(IOSAdmobBannerId),
        INKWARD_FIELD(IOSAdmobInterstitialId),
        INKWARD_FIELD(IOSAdmobRewardedId),
        INKWARD_FIELD(IOSAdmobRewardedInterstitialId),
        INKWARD_FIELD(IOSMrecBannerId),
        INKWARD_FIELD(IOSAdmobNativeIds),
        INKWARD_FIELD(MaxSdkKey),
        INKWARD_FIELD(AndroidMaxBannerAdUnit),
        INKWARD_FIELD(AndroidMaxInterstitialAdUnit),
        INKWARD_FIELD(AndroidMaxRewardedAdUnit),
        INKWARD_FIELD(AndroidMaxMrecAdUnit),
        INKWARD_FIELD(IOSMaxBannerAdUnit),
        INKWARD_FIELD(IOSMaxInterstitialAdUnit),
        INKWARD_FIELD(IOSMaxRewardedAdUnit),
        INKWARD_FIELD(IOSMaxMrecAdUnit),
        INKWARD_FIELD(AndroidIronSourceDevKey),
        INKWARD_FIELD(AndroidIronSourceBannerAdUnit),
        INKWARD_FIELD(AndroidIronSourceMrecAdUnit),
        INKWARD_FIELD(IOSIronSourceDevKey),
        INKWARD_FIELD(IOSIronSourceBannerAdUnit),
        INKWARD_FIELD(IOSIronSourceMrecAdUnit),
        INKWARD_FIELD(AndroidYandexAoaAdUnitId),
        INKWARD_FIELD(IOSYandexAoaAdUnitId),
        INKWARD_FIELD(AndroidHuaweiBannerAdUnit),
        INKWARD_FIELD(AndroidHuaweiInterstitialAdUnit),
        INKWARD_FIELD(AndroidHuaweiRewardedAdUnit),
        INKWARD_FIELD(AndroidHuaweiRewardedInterstitialAdUnit),
        INKWARD_FIELD(AndroidAPSAppId),
        INKWARD_FIELD(AndroidAPSBannerSlotId),
        INKWARD_FIELD(AndroidAPSInterstitialSlotId),
        INKWARD_FIELD(IOSAPSAppId),
        INKWARD_FIELD(IOSAPSBannerSlotId),
        INKWARD_FIELD(IOSAPSInterstitialSlotId),
        INKWARD_FIELD(AdaptiveBannerEnabled),
    };
    return fields;
}

#undef INKWARD_FIELD

// False when the value has the wrong type; the field is then left as it was.
bool ReadMember(S& settings, const Member& member, const Json& value) {
    // The visit calls the lambda with the member pointer that the row holds, and T is the type of
    // the field behind it. The branches are chosen at compile time, since an assignment meant for
    // one field type would not compile for the others.
    return std::visit(
        [&](auto pointer) {
            using T = std::remove_reference_t<decltype(settings.*pointer)>;
            if constexpr (std::is_same_v<T, std::string>) {
                // No conversion is made: an id written as the number 123 instead of "123" is
                // refused, and so is null.
                if (!value.is_string()) return false;
                settings.*pointer = value.get<std::string>();
            } else if constexpr (std::is_same_v<T, bool>) {
                // Only a JSON true or false passes; 1 and "true" are refused.
                if (!value.is_boolean()) return false;
                settings.*pointer = value.get<bool>();
            } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
                if (!value.is_array()) return false;
                // The items are gathered in a local list and moved into the field only once all
                // have passed. With ["a", 5] the second item ends the read and the field keeps its
                // old content, not a list of just "a".
                std::vector<std::string> texts;
                for (const Json& item : value) {
                    if (!item.is_string()) return false;
                    texts.push_back(item.get<std::string>());
                }
                settings.*pointer = std::move(texts);
            } else {
                if (!value.is_object()) return false;
                // All or nothing, like the list: one value that is not a text refuses the whole
                // map. ParseAdUnitDictionary, used for the runtime data, instead drops single bad
                // entries, and also empty names and texts, which are kept here.
                AdUnitDictionary units;
                for (const auto& [name, unit] : value.items()) {
                    if (!unit.is_string()) return false;
                    units[name] = unit.template get<std::string>();
                }
                settings.*pointer = std::move(units);
            }
            return true;
        },
        member);
}

// The cases follow the order of the types in Member: 0 text, 1 list, 2 map, and the bool as the
// default. If that order changes or a type is added, the cases must be changed by hand, as the
// compiler does not tie the two together.
const char* TypeName(const Member& member) {
    switch (member.index()) {
        case 0:
            return "a text";
        case 1:
            return "a list of texts";
        case 2:
            return "an object of texts by placement";
        default:
            return "true or false";
    }
}

// A member of the runtime data that must be a text; anything else counts as missing.
std::string TextMember(const Json& object, const char* name, const char* path) {
    // ObjectMember returns a null value for a section that is absent or of the wrong type; each
    // text of that section then comes out empty without a further warning.
    if (!object.is_object()) return {};
    const auto it = object.find(name);
    // An absent member and an explicit null are treated alike and pass silently; only a value of
    // another type is logged.
    if (it == object.end() || it->is_null()) return {};
    if (it->is_string()) return it->get<std::string>();
    NDebug::LogWarning(NDebug::Format("Runtime data: \"{0}.{1}\" is not a text and is ignored", path, name));
    return {};
}

// Gives a reference into the root, or to the shared null value, so the caller must keep the root
// alive while using it.
const Json& ObjectMember(const Json& root, const char* name) {
    // A default-made Json is null; being static, it can be returned by reference.
    static const Json none;
    const auto it = root.find(name);
    if (it == root.end() || it->is_null()) return none;
    if (it->is_object()) return *it;
    NDebug::LogWarning(NDebug::Format("Runtime data: \"{0}\" is not an object and is ignored", name));
    return none;
}

}  // namespace

// Gives nothing only when the document as a whole is unusable. An unknown key or a value of the
// wrong type is logged and passed over, and the record is returned with the fields that could be
// read.
std::optional<NimbrelAppSettings> NimbrelAppSettings::FromJsonText(std::string_view text,
                                                                   std::string_view label) {
    // The false turns exceptions off: a syntax error yields a discarded value, which the next line
    // tests.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        NDebug::LogError(NDebug::Format("{0}: the app settings are not a JSON object", label));
        return std::nullopt;
    }
    NimbrelAppSettings settings;
    for (const auto& [key, value] : root.items()) {
        const Field* field = nullptr;
        // Names must match exactly, including case: "maxsdkkey" does not find MaxSdkKey and is
        // reported as unknown.
        for (const Field& candidate : Fields())
            if (key == candidate.name) field = &candidate;
        if (!field) {
            // An unknown key comes from the document and can be of any length, so it is shortened
            // for the log. The key in the error below needs no shortening, as it equals a name in
            // the table.
            NDebug::LogWarning(NDebug::Format("{0}: unknown app settings field \"{1}\" is ignored", label,
                                              engine::ShortText(key, 80)));
            continue;
        }
        // ReadMember leaves the field alone on failure, so it keeps the value a new record starts
        // with.
        if (!ReadMember(settings, field->member, value))
            NDebug::LogError(NDebug::Format("{0}: app settings field \"{1}\" must be {2}; it is left empty",
                                            label, key, TypeName(field->member)));
    }
    return settings;
}

// Replaces the Android runtime ids as a set and does not merge them with the earlier ones.
// {"admob":{"banner":"b1"}} sets the banner id to b1, empties the other ids and still returns
// true; even {} does so. The iOS runtime ids are not touched here.
bool NimbrelAppSettings::ParseAdSettings(std::string_view json) {
    const Json root = Json::parse(json, nullptr, false);
    // Returning before the first assignment is what keeps the earlier ids whole when the document
    // is unusable.
    if (root.is_discarded() || !root.is_object()) {
        NDebug::LogError("Runtime data is not a JSON object; the ad unit ids stay as they were");
        return false;
    }
    // Both references point into the local root or to a static null, so they hold until the method
    // returns.
    const Json& admob = ObjectMember(root, "admob");
    const Json& yandex = ObjectMember(root, "yandex");
    // The last argument serves only the warning text, where a wrong type is named as
    // "admob.appOpen".
    AndroidAdmobAppOpenIdDynamic = TextMember(admob, "appOpen", "admob");
    AndroidAdmobBannerIdDynamic = TextMember(admob, "banner", "admob");
    AndroidAdmobInterstitialIdDynamic = TextMember(admob, "interstitial", "admob");
    AndroidAdmobRewardedIdDynamic = TextMember(admob, "rewarded", "admob");
    AndroidAdmobRewardedInterstitialIdDynamic = TextMember(admob, "rewardedInterstitial", "admob");
    AndroidMrecBannerIdDynamic = TextMember(admob, "mrec", "admob");
    static const Json none;
    // When the section is not an object, end() only gives the variable a value; the is_object test
    // in the next statement keeps it from being dereferenced.
    const auto native = admob.is_object() ? admob.find("nativeAd") : admob.end();
    // A missing "nativeAd" is passed as null and gives an empty map. One of the wrong type does
    // too, and without a warning, unlike the text members.
    AndroidAdmobNativeIdsDynamic = NimbrelAppSettingUtils::ParseAdUnitDictionary(
        admob.is_object() && native != admob.end() ? *native : none);
    AndroidYandexAoaAdUnitIdDynamic = TextMember(yandex, "appOpen", "yandex");
    return true;
}

// Undoes the caching steps of FetchRuntimeData in reverse: Base64 first, then the XOR, then the
// same parse. The record must already hold its runtime code, and it must be the code the data was
// downloaded with, as another one gives a different text.
void NimbrelAppSettings::LoadCachedDynamicID() {
    const std::string cached = Data::NBLData::RuntimeDynamicIDs();
    // Nothing cached is the normal state before a first successful download, so it is not logged.
    if (cached.empty()) return;
    const std::optional<std::string> bytes = Util::TextEncoding::Base64Decode(cached);
    if (!bytes) {
        NDebug::LogWarning("The cached runtime data is not Base64; it is ignored");
        return;
    }
    // An empty code would make XorEncodeString return an empty text, which would then be reported
    // as a document that does not parse; this check names the real cause.
    if (runtimeCodeAndroid.empty()) {
        NDebug::LogWarning("The cached runtime data cannot be read without a runtime code; it is ignored");
        return;
    }
    const std::string document = NimbrelAppSettingUtils::XorEncodeString(*bytes, runtimeCodeAndroid);
    // ParseAdSettings has already logged the failure; this line adds that the text came from the
    // cache. The stored text is not removed, so it is tried again at the next call unless a
    // download has replaced it.
    if (!ParseAdSettings(document))
        NDebug::LogWarning("The cached runtime data does not parse; it is ignored");
}

// A runtime id wins over the built-in one for the same placement, and the empty text means that
// neither map knows it. The lookups use find, since operator[] would insert missing names and
// cannot be called in a const method.
std::string NimbrelAppSettings::GetAdmobNativeAdUnitForPlacement(const std::string& placement) const {
    // ParseAdSettings stores no empty ids in this map, so an empty one in the runtime data falls
    // through to the built-in map.
    if (auto it = AndroidAdmobNativeIdsDynamic.find(placement); it != AndroidAdmobNativeIdsDynamic.end())
        return it->second;
    // ReadMember does keep empty texts, so a placement listed with one gives the caller the same
    // result as an unknown placement.
    if (auto it = AndroidAdmobNativeIds.find(placement); it != AndroidAdmobNativeIds.end()) return it->second;
    return {};
}

}  // namespace NimbrelFoundation::Config
