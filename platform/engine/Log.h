// Engine log: one sink for every layer, at info, warning and error. Tests capture it to assert on
// what was reported.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view text);
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    template <typename... A>
    static void Infof(fmt::format_string<A...> f, A&&... a) { Info(fmt::format(f, std::forward<A>(a)...)); }
    template <typename... A>
    static void Warningf(fmt::format_string<A...> f, A&&... a) { Warning(fmt::format(f, std::forward<A>(a)...)); }
    template <typename... A>
    static void Errorf(fmt::format_string<A...> f, A&&... a) { Error(fmt::format(f, std::forward<A>(a)...)); }

    // Replaces the sink (stderr by default); returns the previous one so a scope can restore it.
    static Sink SetSink(Sink sink);
    // Lowest level written to the default sink.
    static void SetMinimumLevel(LogLevel level);
};

// Collects log lines for the lifetime of a scope; used by tests to check what was reported.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& Lines() const { return _lines; }
    bool Contains(std::string_view needle, LogLevel level) const;
    bool Contains(std::string_view needle) const;
    int Count(LogLevel level) const;

private:
    std::vector<Line> _lines;
    Log::Sink _previous;
};

}  // namespace engine
