// Stand-in for the crash reporter: once switched on, an exception that nothing catches is written to
// crashes.jsonl in the data folder (its message and whether it counts as fatal) before the process
// ends, so a crash of a run leaves a trace beside its analytics.
#pragma once

namespace engine {

class CrashReportService {
public:
    static constexpr const char* FILE_NAME = "crashes.jsonl";

    CrashReportService() = delete;

    // Main thread. Either call installs the reporter; collection is on unless switched off.
    static void SetReportUncaughtExceptionsAsFatal(bool fatal);
    static void SetCollectionEnabled(bool enabled);
    static bool ReportsUncaughtExceptionsAsFatal();
    static bool IsCollectionEnabled();

    static void ResetForTests();
};

}  // namespace engine
