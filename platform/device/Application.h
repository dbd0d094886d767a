// The running app as game and SDK code ask about it: version, package identifier, platform, data
// folder, target frame rate, and opening addresses in the browser. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/device/UrlOpener.h"

namespace engine {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

class Application {
public:
    static constexpr const char* PACKAGE_IDENTIFIER = "com.nimbrel.inkward";
    // Addresses longer than this are refused rather than handed to another program.
    static constexpr size_t MAX_URL_LENGTH = 8192;

    Application() = delete;

    // The build's version (major.minor.patch).
    static const std::string& version();
    static const std::string& identifier();
    static RuntimePlatform platform();
    static bool isMobilePlatform();
    // The app data folder (settings store, caches, logs).
    static std::string persistentDataPath();

    // Frames per second the app loop aims at; -1 lets the platform decide. Values <= 0 mean -1.
    static int targetFrameRate() { return s_targetFrameRate; }
    static void SetTargetFrameRate(int framesPerSecond) {
        s_targetFrameRate = framesPerSecond > 0 ? framesPerSecond : -1;
    }

    // Opens an http, https, market or mailto address. Anything else, an empty address, one with
    // control characters or spaces, or an overlong one is refused with a warning and false.
    static bool OpenURL(const std::string& url);
    // Why an address would be refused; empty when it is acceptable.
    static std::string CheckUrl(const std::string& url);

    // The opener in use: by default a SpawnUrlOpener starting xdg-open. Null puts the default back.
    template <typename T>
    static T* SetUrlOpener(std::unique_ptr<T> opener) {
        T* raw = opener.get();
        s_opener = std::move(opener);
        return raw;
    }
    static UrlOpener& urlOpener();

private:
    static inline int s_targetFrameRate = -1;
    static inline std::unique_ptr<UrlOpener> s_opener;
};

}  // namespace engine
