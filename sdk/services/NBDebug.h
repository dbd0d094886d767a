// The game's own logger. It writes nothing: the start-up and menu code reports through it only
// what its developers wanted while building those screens.
#pragma once

#include <string_view>

class NBDebug {
public:
    NBDebug() = delete;

    static void Log(std::string_view) {}
    static void LogError(std::string_view) {}
    static void LogWarning(std::string_view) {}
    template <typename... A>
    static void LogFormat(std::string_view, const A&...) {}
};
