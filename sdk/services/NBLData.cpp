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
constexpr std::int64_t MIN_UNIX_SECONDS = -DateTime::UNIX_EPOCH_TICKS / DateTime::TICKS_PER_SECOND;
constexpr std::int64_t MAX_UNIX_SECONDS =
    (DateTime::MAX_TICKS - DateTime::UNIX_EPOCH_TICKS) / DateTime::TICKS_PER_SECOND;
}  // namespace

bool NBLData::EligibleToShowAds() {
    return SDKPlayerPrefs::GetInt(NimbrelConstants::PREF_NBL_ELIGIBLE_TO_SHOW_ADS, 1) == 1;
}
void NBLData::SetEligibleToShowAds(bool value) {
    SDKPlayerPrefs::SetBoolean(NimbrelConstants::PREF_NBL_ELIGIBLE_TO_SHOW_ADS, value);
}

bool NBLData::PopupConsentShowed() {
    return SDKPlayerPrefs::GetInt(NimbrelConstants::PREF_NBL_CONSENT_POPUP_SHOWED, 0) == 1;
}
void NBLData::SetPopupConsentShowed(bool value) {
    SDKPlayerPrefs::SetBoolean(NimbrelConstants::PREF_NBL_CONSENT_POPUP_SHOWED, value);
}

std::optional<DateTime> NBLData::ParseFirstOpenDate(std::string_view text) {
    const std::optional<std::int64_t> seconds = engine::ParseInt64(text);
    if (!seconds || *seconds < MIN_UNIX_SECONDS || *seconds > MAX_UNIX_SECONDS) return std::nullopt;
    return DateTime::FromUnixMilliseconds(*seconds * 1000, engine::DateTimeKind::Unspecified);
}

DateTime NBLData::FirstOpenDate() {
    const std::string text = SDKPlayerPrefs::GetString(NimbrelConstants::RC_NBL_FIRST_OPEN_DATE, "");
    if (text.empty()) return DateTime::MinValue();
    if (auto date = ParseFirstOpenDate(text)) return *date;
    NDebug::LogWarning("The stored first-open date is not a date; it reads as absent");
    return DateTime::MinValue();
}
void NBLData::SetFirstOpenDate(DateTime value) {
    SDKPlayerPrefs::SetString(NimbrelConstants::RC_NBL_FIRST_OPEN_DATE,
                              std::to_string(value.ToUnixSeconds()));
}

DateTime NBLData::LastSuccessLoadDynamicID() {
    const std::string text = SDKPlayerPrefs::GetString(NimbrelConstants::LAST_SUCCESS_LOAD_DYNAMIC_ID, "");
    if (text.empty()) return DateTime::MinValue();
    if (auto date = DateTime::ParseGeneralText(text)) return *date;
    NDebug::LogWarning("The stored last runtime-data load time is not a date; it reads as never");
    return DateTime::MinValue();
}
void NBLData::SetLastSuccessLoadDynamicID(DateTime value) {
    SDKPlayerPrefs::SetString(NimbrelConstants::LAST_SUCCESS_LOAD_DYNAMIC_ID, value.ToGeneralText());
}

std::string NBLData::RuntimeDynamicIDs() {
    return SDKPlayerPrefs::GetString(NimbrelConstants::PREF_DYNAMIC_IDS, "");
}
void NBLData::SetRuntimeDynamicIDs(const std::string& value) {
    SDKPlayerPrefs::SetString(NimbrelConstants::PREF_DYNAMIC_IDS, value);
}

bool NBLData::CollapsibleBannerEnabled() {
    return FirebaseManager::Instance().GetRCBoolValue("collapsible_banner_enabled");
}
// Read on every failed or refreshed banner load, in whatever frame it comes: the key is made once.
bool NBLData::CollapsibelBannerFallbackEnabled() {
    static const std::string key = "collapsible_banner_fallback_enabled";
    return FirebaseManager::Instance().GetRCBoolValue(key);
}
bool NBLData::MrecEnabled() {
    return FirebaseManager::Instance().GetRCBoolValue("mrec_enabled");
}
std::int64_t NBLData::CollapsibleBannerInterval() {
    return FirebaseManager::Instance().GetRCLongValue("nbl_collapsible_banner_interval");
}
std::optional<std::string> NBLData::LatestVersion() {
    return FirebaseManager::Instance().GetRCStringValue("nbl_latest_version");
}
std::int64_t NBLData::EnableCollapsibleBannerFromDay() {
    return FirebaseManager::Instance().GetRCLongValue("enable_collapsible_banner_from_day");
}
bool NBLData::NativeAdsEnabled() {
    return FirebaseManager::Instance().GetRCBoolValue("nbl_native_ads_enabled");
}
bool NBLData::CollapsibleBannerExpandOnRefreshEnabled() {
    return FirebaseManager::Instance().GetRCBoolValue("collapsible_banner_expand_on_refresh_enabled");
}
std::int64_t NBLData::CollapsibleBannerAutoRefreshInterval() {
    static const std::string key = "collapsible_banner_auto_refresh_interval";
    return FirebaseManager::Instance().GetRCLongValue(key);
}
bool NBLData::AdmobAoaEnabled() {
    return FirebaseManager::Instance().GetRCBoolValue("nbl_admob_aoa_enabled");
}
bool NBLData::YandexAoaEnabled() {
    return FirebaseManager::Instance().GetRCBoolValue("nbl_yandex_aoa_enabled");
}
bool NBLData::AdmobBackupEnabled() {
    return FirebaseManager::Instance().GetRCBoolValue("nbl_admob_backup_enabled");
}

}  // namespace NimbrelFoundation::Data
