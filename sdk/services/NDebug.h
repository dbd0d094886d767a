// The SDK's logging facade: info, warning and error lines to the engine log, and composite
// formatting with numbered places ({0}, {1} …).
#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace NimbrelFoundation::Common {

class NDebug {
public:
    NDebug() = delete;

    static void Log(std::string_view msg);
    static void LogWarning(std::string_view msg);
    static void LogError(std::string_view msg);
    template <typename... A>
    static void LogFormat(std::string_view msg, const A&... args) {
        Log(Format(msg, args...));
    }

    // `msg` with its numbered places filled; a text whose places do not match the arguments is
    // given back as it stands, so a bad format never loses the line.
    template <typename... A>
    static std::string Format(std::string_view msg, const A&... args) {
        try {
            return fmt::vformat(msg, fmt::make_format_args(args...));
        } catch (const fmt::format_error&) {
            return std::string(msg);
        }
    }
};

}  // namespace NimbrelFoundation::Common
