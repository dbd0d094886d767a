// Hands an address to whatever shows it (the system browser on a desktop). Replaceable so tests
// and headless runs can record instead of launching programs.
#pragma once

#include <string>

namespace engine {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // The address has been checked by Application::OpenURL. True when it was handed over.
    virtual bool Open(const std::string& url) = 0;
};

}  // namespace engine
