// Loads the app settings record from the resource "NimbrelAppSettings" on first use and keeps it
// for the run.
#pragma once

#include <optional>
#include <string>

#include "sdk/services/NimbrelAppSettings.h"

namespace NimbrelFoundation::Config {

class NimbrelAppSettingsLoader {
public:
    NimbrelAppSettingsLoader() = delete;

    // The record, loaded now if none is. Main thread for the first use (it reads the engine's
    // assets folder); later reads from any thread see the same record. A missing or unreadable
    // resource gives an empty record, with an error.
    static NimbrelAppSettings& AppSettings();
    // Loads the resource now, replacing the record.
    static void Init();

    // The resource's file in the running engine's assets folder.
    static std::string ResourceFile();
    // Puts a record in place (tests and tools); none makes the next use load the resource.
    static void SetAppSettings(std::optional<NimbrelAppSettings> settings);
};

}  // namespace NimbrelFoundation::Config
