/*
 * Supplies the table of default values and forwards typed reads by key to the FirebaseManager
 * singleton. InitializeRemoteConfig hands the table over once that singleton is to set up remote
 * configuration. The getters keep no state and do not look into the table themselves, so what an
 * unknown key gives is decided by FirebaseManager.
 */
#include "sdk/services/RemoteConfigManager.h"

using NimbrelFoundation::Firebase::FirebaseManager;
using NimbrelFoundation::Firebase::RemoteConfigDefaults;

const RemoteConfigDefaults& RemoteConfigManager::Defaults() {
    // Built on the first call and kept until the program ends, so the returned reference can be
    // held. The explicit std::int64_t and std::string fix the type of each value: a bare 10 would
    // be an int and a bare literal a const char pointer. Keep an entry's type in line with the
    // getter that reads its key.
    static const RemoteConfigDefaults defaults = {
        {"interstitial_interval_seconds", std::int64_t{10}},
        {"interstitial_interval_ingame_seconds", std::int64_t{120}},
        {"interstitial_from_startup_seconds", std::int64_t{45}},
        {"suggest_vip_after_sleep_seconds", std::int64_t{300}},
        {"android_game_data", std::string()},
        {"noti_seconds_refill_bomb", std::int64_t{120}},
        {"inter_rewarded_interval_enabled", false},
        {"disable_interstitial_on_low_ram_device", true},
        {"seconds_sleep_suggest_iap", std::int64_t{120}},
        {"should_ask_att", true},
        {"seconds_sleep_show_ads", std::int64_t{60}},
        {"number_suggest_join_fb_in_day", std::int64_t{2}},
        {"first_time_suggest_item", std::int64_t{10}},
        {"duration_level_show_starter_pack", std::int64_t{2}},
        {"duration_sleep_game", std::int64_t{10}},
        {"interstital_interval_backgame_seconds", std::int64_t{15}},
        {"time_refill_life_seconds", std::int64_t{900}},
        {"show_interstitial_from_level", std::int64_t{1}},
        {"apply_interstitial_config_for_version", std::string("1.0.0")},
        {"show_aoa_enabled", true},
        {"show_aoa_first_time_of_day", false},
    };
    return defaults;
}

void RemoteConfigManager::InitializeRemoteConfig() {
    FirebaseManager::Instance().InitializeFirebaseRemoteConfig(Defaults());
}

bool RemoteConfigManager::GetBool(const std::string& key) {
    return FirebaseManager::Instance().GetRCBoolValue(key);
}

std::int64_t RemoteConfigManager::GetLong(const std::string& key) {
    return FirebaseManager::Instance().GetRCLongValue(key);
}

double RemoteConfigManager::GetDouble(const std::string& key) {
    return FirebaseManager::Instance().GetRCDoubleValue(key);
}

std::optional<std::string> RemoteConfigManager::GetString(const std::string& key) {
    return FirebaseManager::Instance().GetRCStringValue(key);
}

// Returns the text as it comes, without parsing it as a version; the table's default is 1.0.0.
std::optional<std::string> RemoteConfigManager::ApplyInterstitialConfigForVersion() {
    return GetString("apply_interstitial_config_for_version");
}

std::int32_t RemoteConfigManager::ShowInterstitialFromLevel() {
    // The default is 1. The cast keeps the low 32 bits, so 4294967297 would also read as 1.
    return static_cast<std::int32_t>(GetLong("show_interstitial_from_level"));
}
