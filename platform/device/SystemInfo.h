// Descriptions of the machine for reports: the operating system, the device model and an
// identifier of this installation. None of them carries personal data: the identifier is random,
// made once and kept in the app data folder.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class SystemInfo {
public:
    static constexpr const char* DEVICE_ID_FILE = "device_id";
    static constexpr size_t DEVICE_ID_LENGTH = 32;  // hexadecimal digits

    SystemInfo() = delete;

    // Kernel name and release, then the distribution's name: "Linux 6.1.0-18-amd64 Debian GNU/Linux 12
    // (bookworm)".
    static const std::string& operatingSystem();
    // Maker and product of the machine where the firmware tells them, else the processor architecture.
    static const std::string& deviceModel();
    // Read from the data folder, or made and stored there on first use. If it cannot be stored the
    // same value still serves the rest of the run.
    static std::string deviceUniqueIdentifier();

private:
    static inline std::string s_deviceId;
    static inline std::filesystem::path s_deviceIdRoot;
};

}  // namespace engine
