// Preference stores: the session keys with their defaults, booleans as 1/0, dates in the binary
// form across a time-zone change, the first run of the day around midnight, and the SDK's own
// values with the Unix-seconds and general-text dates.
#include <gtest/gtest.h>

#include "SdkServicesTest.h"
#include "platform/engine/Log.h"
#include "platform/storage/KeyValueStore.h"
#include "sdk/services/DateUtil.h"
#include "sdk/services/NBLData.h"
#include "sdk/services/NimbrelConstants.h"
#include "sdk/services/SDKLogsPrefs.h"
#include "sdk/services/SDKPlayerPrefs.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::KeyValueStore;
using NimbrelFoundation::NimbrelConstants;
using NimbrelFoundation::Data::NBLData;

// Shares one store and one settable clock across its tests. A test that depends on a zone sets the
// offset before SetLocalNow, because the local parts are turned into an instant with the offset in
// force at that moment.
class PreferenceStoresTest : public SdkServicesTest {
protected:
    // The service clock at a local time of the current zone.
    void SetLocalNow(int year, int month, int day, int hour, int minute) {
        // value() insists that the parts form a real date, so a mistyped day fails the test here
        // instead of setting a wrong clock.
        const DateTime local =
            DateTime::FromParts(year, month, day, hour, minute, 0, DateTimeKind::Local).value();
        // SetNow takes milliseconds. The seconds part is fixed at 0, so nothing is lost by going
        // through whole seconds.
        SetNow(local.ToUnixSeconds() * 1000);
    }
    static KeyValueStore& Store() { return KeyValueStore::Default(); }
};

TEST_F(PreferenceStoresTest, AFreshInstallReadsTheDefaultsAndOnlyTheFirstRunFlagIsWritten) {
    // These reads come before any setter, so each value is the getter's own default.
    EXPECT_EQ(SDKLogsPrefs::SessionID(), -1);
    EXPECT_EQ(SDKLogsPrefs::DayFromInstall(), -1);
    EXPECT_EQ(SDKLogsPrefs::EngageDay(), -1);
    EXPECT_EQ(SDKLogsPrefs::lastPlayTime(), DateTime::MinValue());
    EXPECT_TRUE(SDKLogsPrefs::firstRunOfDay());
    EXPECT_TRUE(NBLData::EligibleToShowAds());
    EXPECT_FALSE(NBLData::PopupConsentShowed());
    EXPECT_EQ(NBLData::FirstOpenDate(), DateTime::MinValue());
    EXPECT_EQ(NBLData::LastSuccessLoadDynamicID(), DateTime::MinValue());
    EXPECT_EQ(NBLData::RuntimeDynamicIDs(), "");
    // Checked after both flags were read above: these two getters return their default without
    // storing it, unlike SDKPlayerPrefs::GetBoolean in the last test.
    EXPECT_FALSE(Store().HasKey(NimbrelConstants::PREF_NBL_ELIGIBLE_TO_SHOW_ADS));
    EXPECT_FALSE(Store().HasKey(NimbrelConstants::PREF_NBL_CONSENT_POPUP_SHOWED));

    // Has to come before firstOpen(), since that read itself creates the key.
    EXPECT_FALSE(Store().HasKey(SDKLogsPrefs::PREF_FIRST_RUN));
    EXPECT_TRUE(SDKLogsPrefs::firstOpen());
    // The fallback of -5 tells a stored 1 from a key that is still absent.
    EXPECT_EQ(Store().GetInt(SDKLogsPrefs::PREF_FIRST_RUN, -5), 1) << "reading the flag stores it";
    SDKLogsPrefs::SetFirstOpen(false);
    EXPECT_FALSE(SDKLogsPrefs::firstOpen());
    Store().SetInt(SDKLogsPrefs::PREF_FIRST_RUN, 2);
    EXPECT_FALSE(SDKLogsPrefs::firstOpen()) << "only 1 reads as true";
}

TEST_F(PreferenceStoresTest, AnAbsentFirstOpenTimeIsADayAgoAndIsNotStored) {
    // With no stored time the getter works from the current clock, giving now minus 24 hours.
    const DateTime first = SDKLogsPrefs::firstOpenTime();
    EXPECT_EQ((DateTime::Now() - first).TotalHours(), 24.0);
    // Advance takes milliseconds. The second reading moves along with the clock by 5 s; a value
    // stored by the first call would have given a difference of 0.
    Advance(5000);
    EXPECT_EQ((SDKLogsPrefs::firstOpenTime() - first).TotalSeconds(), 5.0) << "nothing was stored";
    EXPECT_FALSE(Store().HasKey(SDKLogsPrefs::PREF_FIRST_OPENTIME));
}

TEST_F(PreferenceStoresTest, AStoredLocalDateIsNegativeTextAndDamagedOrEmptyTextReadsAsAbsent) {
    SetUtcOffsetHours(7);
    SetLocalNow(2025, 3, 7, 10, 0);
    SDKLogsPrefs::SetLastPlayTime(DateTime::Now());
    // Reads the raw text from the store, because the getter would hide the sign that marks the
    // local form.
    const std::string text = Store().GetString(SDKLogsPrefs::PREF_LAST_PLAY_TIME);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.front(), '-');
    EXPECT_EQ(SDKLogsPrefs::lastPlayTime().ToGeneralText(), "03/07/2025 10:00:00");

    const DateTime fallback = DateTime::FromParts(2000, 1, 1).value();
    Store().SetString("date", "");
    // Empty text takes the fallback too. This read stands before the log capture, so it has no
    // part in the count of four warnings.
    EXPECT_EQ(SDKPlayerPrefs::GetDateTime("date", fallback), fallback);
    engine::LogCapture log;
    // Four ways to fail: a fraction, a word, a number too large for 64 bits, and the largest
    // signed 64-bit number, which fits the integer but is no valid date. Each one logs a warning
    // and yields the fallback.
    for (const char* damaged : {"12.5", "yesterday", "99999999999999999999", "9223372036854775807"}) {
        Store().SetString("date", damaged);
        EXPECT_EQ(SDKPlayerPrefs::GetDateTime("date", fallback), fallback) << damaged;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 4);
}

// 00:30 on 03/07 at +2 is 22:30 UTC on 03/06, which is 18:30 on 03/06 at -4. The clock stays
// still; only the zone changes between the write and the read.
TEST_F(PreferenceStoresTest, ALocalTimeReadAfterATimeZoneChangeIsTheSameInstantThere) {
    SetUtcOffsetHours(2);
    SetLocalNow(2025, 3, 7, 0, 30);
    SDKLogsPrefs::SetLastPlayTime(DateTime::Now());
    SetUtcOffsetHours(-4);
    const DateTime there = SDKLogsPrefs::lastPlayTime();
    EXPECT_EQ(there.ToGeneralText(), "03/06/2025 18:30:00") << "six hours behind, on the day before";
    EXPECT_FALSE(SDKLogsPrefs::firstRunOfDay()) << "then and now are both the evening of 03/06 there";
}

// Every write falls on 7 March 2025; readDay is a day of that same month.
struct DayPair {
    int writtenHour, writtenMinute;
    int readDay, readHour, readMinute;
    bool firstRunOfDay;
};

TEST_F(PreferenceStoresTest, TheFirstRunOfTheDayFollowsTheLocalCalendarDate) {
    // The half-hour offset puts local midnight at 18:30 UTC, so a comparison of UTC dates would
    // fail here. 23:59 on the 7th and 00:01 on the 8th are 18:29 and 18:31 UTC on one UTC day, yet
    // a new local day has begun.
    SetUtcOffsetHours(5.5);
    const DayPair cases[] = {
        {23, 59, 8, 0, 1, true},   // written late, read just after midnight
        {0, 1, 7, 23, 59, false},  // both on the same day
        {12, 0, 6, 9, 0, true},    // a clock set back to an earlier day
    };
    for (const DayPair& c : cases) {
        SetLocalNow(2025, 3, 7, c.writtenHour, c.writtenMinute);
        SDKLogsPrefs::SetLastPlayTime(DateTime::Now());
        // The clock moves only after the last play time is written, so the stored value and the
        // current time are the two moments compared.
        SetLocalNow(2025, 3, c.readDay, c.readHour, c.readMinute);
        EXPECT_EQ(SDKLogsPrefs::firstRunOfDay(), c.firstRunOfDay) << c.writtenHour << ":" << c.writtenMinute;
    }
    // The first and last second of a date bound the day, and both belong to it.
    EXPECT_TRUE(DateUtil::isSameDay(DateTime::FromParts(2025, 3, 7, 0, 0, 0).value(),
                                    DateTime::FromParts(2025, 3, 7, 23, 59, 59).value()));
}

TEST_F(PreferenceStoresTest, TheFirstOpenDateReadsBackAsTheUtcClockTime) {
    SetUtcOffsetHours(7);
    // 10:00 at +7 is 03:00 UTC. Unix seconds carry no zone, so the local kind is lost and the
    // getter returns the UTC clock time, not 10:00.
    NBLData::SetFirstOpenDate(DateTime::FromParts(2025, 3, 7, 10, 0, 0, DateTimeKind::Local).value());
    EXPECT_EQ(Store().GetString(NimbrelConstants::RC_NBL_FIRST_OPEN_DATE),
              std::to_string(DateTime::FromParts(2025, 3, 7, 3, 0, 0, DateTimeKind::Utc)->ToUnixSeconds()));
    EXPECT_EQ(NBLData::FirstOpenDate().ToGeneralText(), "03/07/2025 03:00:00");

    engine::LogCapture log;
    // A word, an exponent form and a whole number far beyond the range of dates. All three read as
    // the minimum date, the same answer as for an absent key.
    for (const char* damaged : {"soon", "1e9", "999999999999999999"}) {
        Store().SetString(NimbrelConstants::RC_NBL_FIRST_OPEN_DATE, damaged);
        EXPECT_EQ(NBLData::FirstOpenDate(), DateTime::MinValue()) << damaged;
    }
}

TEST_F(PreferenceStoresTest, TheLastRuntimeDataLoadIsGeneralTextAndGarbageReadsAsNever) {
    // General text keeps whole seconds and names no zone, so the local clock time written is the
    // one read back.
    SetLocalNow(2025, 3, 7, 14, 5);
    NBLData::SetLastSuccessLoadDynamicID(DateTime::Now());
    EXPECT_EQ(Store().GetString(NimbrelConstants::LAST_SUCCESS_LOAD_DYNAMIC_ID), "03/07/2025 14:05:00");
    EXPECT_EQ(NBLData::LastSuccessLoadDynamicID().ToGeneralText(), "03/07/2025 14:05:00");
    Store().SetString(NimbrelConstants::LAST_SUCCESS_LOAD_DYNAMIC_ID, "last tuesday");
    EXPECT_EQ(NBLData::LastSuccessLoadDynamicID(), DateTime::MinValue());
}

TEST_F(PreferenceStoresTest, TheConsentFlagsAreStoredAsOneAndZero) {
    NBLData::SetPopupConsentShowed(true);
    NBLData::SetEligibleToShowAds(false);
    EXPECT_EQ(Store().GetInt(NimbrelConstants::PREF_NBL_CONSENT_POPUP_SHOWED), 1);
    // The fallback of -1 shows that false was really written as 0 and not merely left out.
    EXPECT_EQ(Store().GetInt(NimbrelConstants::PREF_NBL_ELIGIBLE_TO_SHOW_ADS, -1), 0);
    EXPECT_TRUE(NBLData::PopupConsentShowed());
    EXPECT_FALSE(NBLData::EligibleToShowAds());
    SDKPlayerPrefs::SetBoolean("flag", true);
    EXPECT_EQ(Store().GetInt("flag"), 1);
    // Unlike the NBLData flags, this getter stores its default, so a plain read is enough to
    // create the key.
    EXPECT_FALSE(SDKPlayerPrefs::GetBoolean("other", false));
    EXPECT_EQ(Store().GetInt("other", -1), 0) << "an absent boolean gets its default written";
}

}  // namespace
