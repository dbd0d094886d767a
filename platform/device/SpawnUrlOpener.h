// Opens addresses by starting a program (xdg-open by default) directly, without a shell: the
// address is one argument of its own, so nothing in it is ever interpreted as a command.
#pragma once

#include <string>
#include <vector>

#include "platform/device/UrlOpener.h"

namespace engine {

class SpawnUrlOpener : public UrlOpener {
public:
    static constexpr const char* DEFAULT_PROGRAM = "xdg-open";
    static constexpr const char* STORE_WEB_PAGE = "https://play.google.com/store/apps/details";

    // `command` is the program (looked up in PATH) and any fixed arguments; the address follows
    // them. Without `waitForExit` the program runs on its own and is reaped in the background;
    // with it, Open returns whether the program exited with status 0.
    explicit SpawnUrlOpener(std::vector<std::string> command = {DEFAULT_PROGRAM}, bool waitForExit = false);

    bool Open(const std::string& url) override;

    // A desktop has no store app: "market://details?id=X" becomes the store's web page for X.
    // Every other address is returned as it is.
    static std::string ForDesktop(const std::string& url);

private:
    std::vector<std::string> _command;
    bool _wait;
};

}  // namespace engine
