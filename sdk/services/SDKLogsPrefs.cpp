/*
 * Maps each session value to its key in SDKPlayerPrefs. Nothing is cached here: getters read the
 * store on each call and pass a default for a key not yet set. The counters default to -1 so that
 * the first increment gives 0.
 */
#include "sdk/services/SDKLogsPrefs.h"

#include "sdk/services/DateUtil.h"
#include "sdk/services/SDKPlayerPrefs.h"

using engine::DateTime;

int SDKLogsPrefs::SessionID() {
    return SDKPlayerPrefs::GetInt(PREF_SESSION_ID, -1);
}
void SDKLogsPrefs::SetSessionID(int value) {
    SDKPlayerPrefs::SetInt(PREF_SESSION_ID, value);
}

bool SDKLogsPrefs::firstOpen() {
    return SDKPlayerPrefs::GetBoolean(PREF_FIRST_RUN, true);
}
void SDKLogsPrefs::SetFirstOpen(bool value) {
    SDKPlayerPrefs::SetBoolean(PREF_FIRST_RUN, value);
}

DateTime SDKLogsPrefs::firstOpenTime() {
    // The fallback is worked out anew on each call, so while nothing is stored the first start
    // seems one day old.
    return SDKPlayerPrefs::GetDateTime(PREF_FIRST_OPENTIME, DateTime::Now().AddDays(-1));
}
void SDKLogsPrefs::SetFirstOpenTime(DateTime value) {
    SDKPlayerPrefs::SetDateTime(PREF_FIRST_OPENTIME, value);
}

int SDKLogsPrefs::DayFromInstall() {
    // Day 0 of the first start differs from this -1, which is what makes it count as an engaged
    // day.
    return SDKPlayerPrefs::GetInt(PREF_DAY_FROM_INSTALL, -1);
}
void SDKLogsPrefs::SetDayFromInstall(int value) {
    SDKPlayerPrefs::SetInt(PREF_DAY_FROM_INSTALL, value);
}

int SDKLogsPrefs::EngageDay() {
    return SDKPlayerPrefs::GetInt(PREF_ENGAGE_DAY, -1);
}
void SDKLogsPrefs::SetEngageDay(int value) {
    SDKPlayerPrefs::SetInt(PREF_ENGAGE_DAY, value);
}

DateTime SDKLogsPrefs::lastPlayTime() {
    return SDKPlayerPrefs::GetDateTime(PREF_LAST_PLAY_TIME, DateTime::MinValue());
}
void SDKLogsPrefs::SetLastPlayTime(DateTime value) {
    SDKPlayerPrefs::SetDateTime(PREF_LAST_PLAY_TIME, value);
}

bool SDKLogsPrefs::firstRunOfDay() {
    // Only reads, so the answer stays true until SetLastPlayTime stores a time from today. Dates
    // are compared, not hours: a last play at 23:50 and a start at 00:10 give true.
    return !DateUtil::isSameDay(lastPlayTime(), DateTime::Now());
}
