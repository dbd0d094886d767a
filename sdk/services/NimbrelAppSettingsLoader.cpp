/*
 * Reads the settings resource into one shared record, guarded by a mutex, and hands out references
 * to it. The record comes into being on first use, in Init or through SetAppSettings. While one
 * exists, a new one is assigned into the same object rather than put in its place, so references
 * taken earlier stay valid and see the new values. The mutex covers making and replacing the
 * record, not what callers do through the returned reference.
 */
#include "sdk/services/NimbrelAppSettingsLoader.h"

#include <memory>
#include <mutex>

#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/storage/AppDataFolder.h"
#include "sdk/services/NDebug.h"
#include "sdk/services/NimbrelConstants.h"

namespace NimbrelFoundation::Config {

namespace {

std::mutex s_mutex;
// Kept whole for the run: callers hold references to it.
std::unique_ptr<NimbrelAppSettings> s_settings;

// Each failure ends in a default-made record instead of an exception or a null, so the callers can
// store the result without a check.
NimbrelAppSettings Load() {
    if (!engine::Engine::Exists()) {
        Common::NDebug::LogError("The app settings cannot be loaded without a running engine; none are used");
        return {};
    }
    const std::string file = NimbrelAppSettingsLoader::ResourceFile();
    std::string text;
    if (!engine::AppDataFolder::ReadAllText(file, text)) {
        Common::NDebug::LogError(
            Common::NDebug::Format("The app settings resource {0} is missing; none are used", file));
        return {};
    }
    return NimbrelAppSettings::FromJsonText(text, file).value_or(NimbrelAppSettings{});
}

}  // namespace

std::string NimbrelAppSettingsLoader::ResourceFile() {
    return engine::Resources::FilePath(NimbrelConstants::NIMBREL_APP_SETTINGS_NAME);
}

NimbrelAppSettings& NimbrelAppSettingsLoader::AppSettings() {
    // Held across the load, so two first callers cannot both build a record. Load must not call
    // AppSettings in turn, since this mutex is not recursive.
    std::lock_guard lock(s_mutex);
    if (!s_settings) s_settings = std::make_unique<NimbrelAppSettings>(Load());
    return *s_settings;
}

void NimbrelAppSettingsLoader::Init() {
    // Loaded before the lock is taken, so readers do not wait for the file. A failed load replaces
    // the record too, and values applied to the old one since its own load are lost.
    NimbrelAppSettings loaded = Load();
    std::lock_guard lock(s_mutex);
    if (s_settings)
        *s_settings = std::move(loaded);
    else
        s_settings = std::make_unique<NimbrelAppSettings>(std::move(loaded));
}

void NimbrelAppSettingsLoader::SetAppSettings(std::optional<NimbrelAppSettings> settings) {
    std::lock_guard lock(s_mutex);
    // Passing nothing destroys the record, so references taken before this call must not be used
    // after it.
    if (!settings)
        s_settings.reset();
    else if (s_settings)
        *s_settings = std::move(*settings);
    else
        s_settings = std::make_unique<NimbrelAppSettings>(std::move(*settings));
}

}  // namespace NimbrelFoundation::Config
