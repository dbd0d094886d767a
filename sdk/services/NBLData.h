// The SDK's stored values (consent state, first-open date, the runtime-data cache and its last load
// time) and its remote-configuration switches, each read or written on every access.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/DateTime.h"

namespace NimbrelFoundation::Data {

class NBLData {
public:
    NBLData() = delete;

    // True while nothing is stored; the read writes nothing.
    static bool EligibleToShowAds();
    static void SetEligibleToShowAds(bool value);
    static bool PopupConsentShowed();
    static void SetPopupConsentShowed(bool value);
    // Stored as Unix seconds; read back as the UTC clock time of that instant (of no kind). The
    // smallest date while none is stored.
    static engine::DateTime FirstOpenDate();
    static void SetFirstOpenDate(engine::DateTime value);
    // Stored as the general date text; the smallest date while none is stored or the text does not
    // read as a date.
    static engine::DateTime LastSuccessLoadDynamicID();
    static void SetLastSuccessLoadDynamicID(engine::DateTime value);
    // The Base64 text of the cached runtime data; empty while none.
    static std::string RuntimeDynamicIDs();
    static void SetRuntimeDynamicIDs(const std::string& value);

    // Nothing for a text that is not whole Unix seconds of a date.
    static std::optional<engine::DateTime> ParseFirstOpenDate(std::string_view text);

    static bool CollapsibleBannerEnabled();
    static bool CollapsibelBannerFallbackEnabled();
    static bool MrecEnabled();
    static std::int64_t CollapsibleBannerInterval();
    // No text only if the default was replaced by one that is not a text.
    static std::optional<std::string> LatestVersion();
    static std::int64_t EnableCollapsibleBannerFromDay();
    static bool NativeAdsEnabled();
    static bool CollapsibleBannerExpandOnRefreshEnabled();
    static std::int64_t CollapsibleBannerAutoRefreshInterval();
    static bool AdmobAoaEnabled();
    static bool YandexAoaEnabled();
    static bool AdmobBackupEnabled();
};

}  // namespace NimbrelFoundation::Data
