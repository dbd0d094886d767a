// The reporter is a terminate handler: it records the exception in flight, then lets the previous
// handler end the process as before.
#include "platform/services/CrashReportService.h"

#include <atomic>
#include <exception>
#include <nlohmann/json.hpp>

#include "platform/services/JsonLinesFile.h"
#include "platform/services/ServiceClock.h"

namespace engine {

namespace {

// Atomic because the terminate handler runs on whichever thread failed, while the setters run on
// the main thread.
std::atomic<bool> s_fatal{false};
std::atomic<bool> s_collect{true};
std::atomic<bool> s_installed{false};
std::terminate_handler s_previous = nullptr;

// Rethrows the current exception to learn its type; both handlers return a text, so nothing
// escapes. There is no exception when terminate was called directly, for instance by destroying a
// joinable std::thread.
std::string InFlightMessage() {
    const std::exception_ptr current = std::current_exception();
    if (!current) return "terminated without an exception";
    try {
        std::rethrow_exception(current);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception of unknown type";
    }
}

[[noreturn]] void OnTerminate() {
    if (s_collect.load()) {
        nlohmann::ordered_json line;
        line["time"] = ServiceClock::NowMilliseconds();
        line["type"] = "uncaught_exception";
        line["fatal"] = s_fatal.load();
        line["message"] = InFlightMessage();
        JsonLinesFile file(CrashReportService::FILE_NAME);
        file.Append(line);
    }
    // Runs even when collection is off, so switching that off only skips the record.
    if (s_previous) s_previous();
    // Reached if there was no previous handler or it returned; a terminate handler must not
    // return.
    std::abort();
}

void Install() {
    // exchange lets just the first call through. A second installation would store OnTerminate as
    // its own predecessor and make it call itself without end.
    if (s_installed.exchange(true)) return;
    s_previous = std::set_terminate(OnTerminate);
}

}  // namespace

void CrashReportService::SetReportUncaughtExceptionsAsFatal(bool fatal) {
    s_fatal = fatal;
    Install();
}

void CrashReportService::SetCollectionEnabled(bool enabled) {
    s_collect = enabled;
    Install();
}

bool CrashReportService::ReportsUncaughtExceptionsAsFatal() {
    return s_fatal.load();
}

bool CrashReportService::IsCollectionEnabled() {
    return s_collect.load();
}

// The handler stays installed; only the two switches return to their defaults.
void CrashReportService::ResetForTests() {
    s_fatal = false;
    s_collect = true;
}

}  // namespace engine
