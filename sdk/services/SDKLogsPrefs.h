// The session values the SDK start-up keeps in the settings store, one fixed key each, and the
// first-run-of-the-day rule the loading screen reads.
#pragma once

#include "platform/services/DateTime.h"

class SDKLogsPrefs {
public:
    static constexpr const char* PREF_SESSION_ID = "session_id";
    static constexpr const char* PREF_FIRST_RUN = "first_run";
    static constexpr const char* PREF_FIRST_OPENTIME = "first_open_time";
    static constexpr const char* PREF_DAY_FROM_INSTALL = "day_from_install";
    static constexpr const char* PREF_ENGAGE_DAY = "engage_day";
    static constexpr const char* PREF_LAST_PLAY_TIME = "last_play_time";

    SDKLogsPrefs() = delete;

    // App starts minus one; -1 before the first start is counted.
    static int SessionID();
    static void SetSessionID(int value);
    // True until the first start is counted; reading it on a fresh install stores true.
    static bool firstOpen();
    static void SetFirstOpen(bool value);
    // Local time of the first counted start; a day before now while none is stored (nothing is
    // written by the read).
    static engine::DateTime firstOpenTime();
    static void SetFirstOpenTime(engine::DateTime value);
    // Whole 24-hour periods from the first start to the latest; -1 before the first.
    static int DayFromInstall();
    static void SetDayFromInstall(int value);
    // Distinct day numbers seen at starts, minus one; -1 before the first.
    static int EngageDay();
    static void SetEngageDay(int value);
    // When the start-up flow last finished its app-open ad step; the smallest date before that.
    static engine::DateTime lastPlayTime();
    static void SetLastPlayTime(engine::DateTime value);
    // Whether the last play time lies on another calendar date than now (always on a first start).
    static bool firstRunOfDay();
};
