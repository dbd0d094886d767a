// The game's remote-configuration facade: its table of in-app defaults and typed reads by key.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sdk/services/FirebaseManager.h"

class RemoteConfigManager {
public:
    RemoteConfigManager() = delete;

    // Hands the game's defaults, in table order, to the analytics platform.
    static void InitializeRemoteConfig();
    static const NimbrelFoundation::Firebase::RemoteConfigDefaults& Defaults();

    static bool GetBool(const std::string& key);
    static std::int64_t GetLong(const std::string& key);
    static double GetDouble(const std::string& key);
    static std::optional<std::string> GetString(const std::string& key);

    static std::optional<std::string> ApplyInterstitialConfigForVersion();
    // The remote whole number cut to 32 bits.
    static std::int32_t ShowInterstitialFromLevel();
};
