/*
 * Keeps a few SDK values in SDKPlayerPrefs and reads the ad and version switches from
 * FirebaseManager. The class holds no state of its own, so every getter goes back to one of those
 * two stores. Both dates are stored as text, and their readers turn an empty or unreadable text
 * into the smallest date, with a warning only for the unreadable one. The remote readers hand on
 * what FirebaseManager returns, with no check or limit of their own.
 */
#include "sdk/services/NBLData.h"

#include "sdk/services/FirebaseManager.h"
#include "sdk/services/NDebug.h"
#include "sdk/services/NimbrelConstants.h"
#include "sdk/services/SDKPlayerPrefs.h"

namespace NimbrelFoundation::Data {

using Common::NDebug;
using engine::DateTime;
using Firebase::FirebaseManager;

namespace {
// Bounds of a stored date in whole seconds, counted from the Unix epoch; the lower one is
// negative, for dates before 1970.
constexpr std::int64_t MIN_UNIX_SECONDS = -DateTime::UNIX_EPOCH_TICKS / DateTime::TICKS_PER_SECOND;
// The division drops a last partial second, so this bound does not lie past the largest date.
constexpr std::int64_t MAX_UNIX_SECONDS =
    (DateTime::MAX_TICKS - DateTime::UNIX_EPOCH_TICKS) / DateTime::TICKS_PER_SECOND;
// The remote keys, made once at start-up: the ads read some of them whenever a banner load fails
// or refreshes, in whatever frame that comes, and most are longer than a string holds in itself.
const std::string RC_COLLAPSIBLE_BANNER_ENABLED = "collapsible_banner_enabled";
const std::string RC_COLLAPSIBLE_BANNER_FALLBACK_ENABLED = "collapsible_banner_fallback_enabled";
const std::string RC_MREC_ENABLED = "mrec_enabled";
const std::string RC_NBL_COLLAPSIBLE_BANNER_INTERVAL = "nbl_collapsible_banner_interval";
const std::string RC_NBL_LATEST_VERSION = "nbl_latest_version";
const std::string RC_ENABLE_COLLAPSIBLE_BANNER_FROM_DAY = "enable_collapsible_banner_from_day";
const std::string RC_NBL_NATIVE_ADS_ENABLED = "nbl_native_ads_enabled";
const std::string RC_COLLAPSIBLE_BANNER_EXPAND_ON_REFRESH_ENABLED =
    "collapsible_banner_expand_on_refresh_enabled";
const std::string RC_COLLAPSIBLE_BANNER_AUTO_REFRESH_INTERVAL = "collapsible_banner_auto_refresh_interval";
const std::string RC_NBL_ADMOB_AOA_ENABLED = "nbl_admob_aoa_enabled";
const std::string RC_NBL_YANDEX_AOA_ENABLED = "nbl_yandex_aoa_enabled";
const std::string RC_NBL_ADMOB_BACKUP_ENABLED = "nbl_admob_backup_enabled";
}  // namespace

// A stored number other than 1 reads as false; the default of 1 covers only a value that was never
// stored.
bool NBLData::EligibleToShowAds() {
    return SDKPlayerPrefs::GetInt(NimbrelConstants::PREF_NBL_ELIGIBLE_TO_SHOW_ADS, 1) == 1;
}
void NBLData::SetEligibleToShowAds(bool value) {
    SDKPlayerPrefs::SetBoolean(NimbrelConstants::PREF_NBL_ELIGIBLE_TO_SHOW_ADS, value);
}

// The default is 0, the reverse of the ad eligibility, so the popup counts as not shown until a
// value is stored.
bool NBLData::PopupConsentShowed() {
    return SDKPlayerPrefs::GetInt(NimbrelConstants::PREF_NBL_CONSENT_POPUP_SHOWED, 0) == 1;
}
void NBLData::SetPopupConsentShowed(bool value) {
    SDKPlayerPrefs::SetBoolean(NimbrelConstants::PREF_NBL_CONSENT_POPUP_SHOWED, value);
}

// For example "86400" becomes 86,400,000 ms, which is midnight on 2 January 1970, while "abc"
// gives nothing.
std::optional<DateTime> NBLData::ParseFirstOpenDate(std::string_view text) {
    const std::optional<std::int64_t> seconds = engine::ParseInt64(text);
    // The range must be checked before the multiplication by 1000 below, which a huge stored
    // number could otherwise overflow.
    if (!seconds || *seconds < MIN_UNIX_SECONDS || *seconds > MAX_UNIX_SECONDS) return std::nullopt;
    return DateTime::FromUnixMilliseconds(*seconds * 1000, engine::DateTimeKind::Unspecified);
}

// Despite its RC_ prefix, the key is looked up in SDKPlayerPrefs, not in the remote configuration.
DateTime NBLData::FirstOpenDate() {
    const std::string text = SDKPlayerPrefs::GetString(NimbrelConstants::RC_NBL_FIRST_OPEN_DATE, "");
    if (text.empty()) return DateTime::MinValue();
    if (auto date = ParseFirstOpenDate(text)) return *date;
    NDebug::LogWarning("The stored first-open date is not a date; it reads as absent");
    return DateTime::MinValue();
}
// Only whole seconds are kept, so a date read back can differ from the one stored by a fraction of
// a second.
void NBLData::SetFirstOpenDate(DateTime value) {
    SDKPlayerPrefs::SetString(NimbrelConstants::RC_NBL_FIRST_OPEN_DATE,
                              std::to_string(value.ToUnixSeconds()));
}

DateTime NBLData::LastSuccessLoadDynamicID() {
    const std::string text = SDKPlayerPrefs::GetString(NimbrelConstants::LAST_SUCCESS_LOAD_DYNAMIC_ID, "");
    if (text.empty()) return DateTime::MinValue();
    // Reads the form that ToGeneralText writes in the setter below; the two must change together,
    // or times already stored read as never.
    if (auto date = DateTime::ParseGeneralText(text)) return *date;
    NDebug::LogWarning("The stored last runtime-data load time is not a date; it reads as never");
    return DateTime::MinValue();
}
void NBLData::SetLastSuccessLoadDynamicID(DateTime value) {
    SDKPlayerPrefs::SetString(NimbrelConstants::LAST_SUCCESS_LOAD_DYNAMIC_ID, value.ToGeneralText());
}

// The text is returned undecoded; NimbrelAppSettings::LoadCachedDynamicID undoes the Base64 and
// the XOR.
std::string NBLData::RuntimeDynamicIDs() {
    return SDKPlayerPrefs::GetString(NimbrelConstants::PREF_DYNAMIC_IDS, "");
}
void NBLData::SetRuntimeDynamicIDs(const std::string& value) {
    SDKPlayerPrefs::SetString(NimbrelConstants::PREF_DYNAMIC_IDS, value);
}

bool NBLData::CollapsibleBannerEnabled() {
    return FirebaseManager::Instance().GetRCBoolValue(RC_COLLAPSIBLE_BANNER_ENABLED);
}
bool NBLData::CollapsibelBannerFallbackEnabled() {
    return FirebaseManager::Instance().GetRCBoolValue(RC_COLLAPSIBLE_BANNER_FALLBACK_ENABLED);
}
bool NBLData::MrecEnabled() {
    return FirebaseManager::Instance().GetRCBoolValue(RC_MREC_ENABLED);
}
// Zero or a negative number from the remote configuration reaches the caller unchanged.
std::int64_t NBLData::CollapsibleBannerInterval() {
    return FirebaseManager::Instance().GetRCLongValue(RC_NBL_COLLAPSIBLE_BANNER_INTERVAL);
}
std::optional<std::string> NBLData::LatestVersion() {
    return FirebaseManager::Instance().GetRCStringValue(RC_NBL_LATEST_VERSION);
}
std::int64_t NBLData::EnableCollapsibleBannerFromDay() {
    return FirebaseManager::Instance().GetRCLongValue(RC_ENABLE_COLLAPSIBLE_BANNER_FROM_DAY);
}
bool NBLData::NativeAdsEnabled() {
    return FirebaseManager::Instance().GetRCBoolValue(RC_NBL_NATIVE_ADS_ENABLED);
}
bool NBLData::CollapsibleBannerExpandOnRefreshEnabled() {
    return FirebaseManager::Instance().GetRCBoolValue(RC_COLLAPSIBLE_BANNER_EXPAND_ON_REFRESH_ENABLED);
}
std::int64_t NBLData::CollapsibleBannerAutoRefreshInterval() {
    return FirebaseManager::Instance().GetRCLongValue(RC_COLLAPSIBLE_BANNER_AUTO_REFRESH_INTERVAL);
}
bool NBLData::AdmobAoaEnabled() {
    return FirebaseManager::Instance().GetRCBoolValue(RC_NBL_ADMOB_AOA_ENABLED);
}
bool NBLData::YandexAoaEnabled() {
    return FirebaseManager::Instance().GetRCBoolValue(RC_NBL_YANDEX_AOA_ENABLED);
}
bool NBLData::AdmobBackupEnabled() {
    return FirebaseManager::Instance().GetRCBoolValue(RC_NBL_ADMOB_BACKUP_ENABLED);
}

}  // namespace NimbrelFoundation::Data
