// App facts and address opening.
#include "platform/device/Application.h"

#include <cctype>

#include "platform/device/SpawnUrlOpener.h"
#include "platform/engine/Log.h"
#include "platform/storage/AppDataFolder.h"

namespace engine {

const std::string& Application::version() {
    static const std::string v = INKWARD_VERSION;
    return v;
}

const std::string& Application::identifier() {
    static const std::string id = PACKAGE_IDENTIFIER;
    return id;
}

RuntimePlatform Application::platform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__)
    return RuntimePlatform::OSXPlayer;
#elif defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#else
    return RuntimePlatform::LinuxPlayer;
#endif
}

bool Application::isMobilePlatform() {
    const RuntimePlatform p = platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

std::string Application::persistentDataPath() {
    return AppDataFolder::Root().string();
}

// Creates the default on first use, and again after SetUrlOpener was given null. The reference
// holds only until the opener is next replaced.
UrlOpener& Application::urlOpener() {
    if (!s_opener) s_opener = std::make_unique<SpawnUrlOpener>();
    return *s_opener;
}

// Returns the first problem found, and an empty string for an acceptable address. The order
// matters: the later checks index around the colon and rely on it having been found.
std::string Application::CheckUrl(const std::string& url) {
    if (url.empty()) return "the address is empty";
    if (url.size() > MAX_URL_LENGTH)
        return "the address is longer than " + std::to_string(MAX_URL_LENGTH) + " characters";
    // The unsigned type keeps bytes above 0x7f, as in UTF-8 text, from turning negative and being
    // taken for control characters.
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7f) return "the address contains a space or a control character";
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return "the address has no scheme";
    std::string scheme;
    for (size_t i = 0; i < colon; ++i)
        scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(url[i]))));
    if (scheme != "http" && scheme != "https" && scheme != "market" && scheme != "mailto")
        return "the scheme '" + scheme + "' is not opened (http, https, market and mailto are)";
    if (colon + 1 == url.size()) return "the address is only a scheme";
    if ((scheme == "http" || scheme == "https") &&
        (url.compare(colon, 3, "://") != 0 || colon + 3 == url.size() || url[colon + 3] == '/'))
        return "a web address needs a host after \"" + scheme + "://\"";
    return {};
}

// The warning gives the reason for the refusal, and the opener is not called.
bool Application::OpenURL(const std::string& url) {
    if (std::string problem = CheckUrl(url); !problem.empty()) {
        Log::Warningf("Not opening an address: {}", problem);
        return false;
    }
    return urlOpener().Open(url);
}

}  // namespace engine
