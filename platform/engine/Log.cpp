/*
 * Sends log lines to one replaceable sink, which prints to stderr until it is swapped. A single
 * mutex guards the sink and the minimum level and stays held while the sink runs, so a sink must
 * not log or call SetSink itself. LogCapture installs a sink that stores lines and puts the former
 * one back on destruction, so nested captures must end in reverse order.
 */
#include "platform/engine/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

std::mutex g_mutex;
LogLevel g_minimum = LogLevel::Info;

void DefaultSink(LogLevel level, std::string_view text) {
    if (level < g_minimum) return;
    const char* tag = level == LogLevel::Info ? "info" : level == LogLevel::Warning ? "warning" : "error";
    std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
}

// Built on first use, so logging from another static initializer finds a ready sink.
Log::Sink& CurrentSink() {
    static Log::Sink sink = DefaultSink;
    return sink;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(g_mutex);
    CurrentSink()(level, text);
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(g_mutex);
    Sink previous = std::move(CurrentSink());
    // An empty sink restores the default, since calling an empty std::function throws.
    CurrentSink() = sink ? std::move(sink) : Sink(DefaultSink);
    return previous;
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(g_mutex);
    g_minimum = level;
}

LogCapture::LogCapture() {
    _previous = Log::SetSink([this](LogLevel level, std::string_view text) {
        _lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(_previous)); }

bool LogCapture::Contains(std::string_view needle, LogLevel level) const {
    for (const auto& line : _lines)
        if (line.level == level && line.text.find(needle) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(std::string_view needle) const {
    for (const auto& line : _lines)
        if (line.text.find(needle) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& line : _lines) n += line.level == level ? 1 : 0;
    return n;
}

}  // namespace engine
