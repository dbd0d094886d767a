// An opener that only remembers the addresses it was given, for tests and headless runs.
#pragma once

#include <string>
#include <vector>

#include "platform/device/UrlOpener.h"

namespace engine {

class RecordingUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }

    std::vector<std::string> opened;
};

}  // namespace engine
