// Progress store: first-run values, the exact stored text, what every saving operation writes,
// lenient reading of stored texts, the rating and hint keys, damaged records and restarts.
#include <gtest/gtest.h>

#include <functional>

#include "ProgressStoreSandbox.h"
#include "game/core/DataPlayer.h"
#include "platform/engine/Log.h"

namespace {

// Exercises DataPlayer against a key-value store and compares what the getters return with what is
// really stored. Progress is one JSON record under ALL_DATA, while the rating and the hint count
// have keys of their own. Tests change values through DataPlayer, inspect the stored record, and
// call Restart so that later reads come from the store and not from memory. The constant here is
// the full text expected from saving an untouched first run.
constexpr const char* FIRST_RUN_TEXT =
    R"({"coin":0,"level":1,"keyLamp":2,"vib":1,"sfx":1,"music":1,"timeStart":0,"canShowRate":true,)"
    R"("wasUseFirstBranch":false,"wasFirstGame":true,"wasPassMaxLevel":false,"MAXLEVEL":250})";

using DataPlayerTest = ProgressStoreTest;

TEST_F(DataPlayerTest, FirstRunReadsTheFirstRunValuesAndStoresNothingUntilAChange) {
    EXPECT_EQ(DataPlayer::GetLevelIndex(), 1);
    EXPECT_EQ(DataPlayer::GetMusic(), 1);
    EXPECT_EQ(DataPlayer::GetSfx(), 1);
    EXPECT_EQ(DataPlayer::GetVib(), 1);
    EXPECT_EQ(DataPlayer::GetKey(), 2);
    EXPECT_EQ(DataPlayer::GetMaxLevel(), 250);
    EXPECT_EQ(DataPlayer::GetCoin(), 0);
    EXPECT_EQ(DataPlayer::GetAdsTime(), 0);
    EXPECT_FALSE(DataPlayer::GetWasUsedFB());
    EXPECT_TRUE(DataPlayer::GetWasFirstGame());
    EXPECT_FALSE(DataPlayer::GetWasPasMaxLevel());
    EXPECT_TRUE(DataPlayer::canShowrate);
    EXPECT_FALSE(DataPlayer::Rated());
    // Checked after all the getters, since the first of them may load the record and that load
    // must not write defaults back.
    EXPECT_FALSE(Store().HasKey(DataPlayer::ALL_DATA)) << "reading saves nothing";

    DataPlayer::SaveData();
    // Compares the raw text, not a parsed record, so a change in member order or spacing fails
    // too.
    EXPECT_EQ(StoredRecord(), FIRST_RUN_TEXT) << "compact, every member, in field order";
}

// The change runs on a first-run store, and expect edits a copy of the first-run record. A row
// thus names only the members that should differ, and any other member that moves fails the
// comparison.
struct SavingCase {
    const char* name;
    std::function<void()> change;
    std::function<void(AllData&)> expect;
};

class SavingOperationTest : public ProgressStoreTest, public ::testing::WithParamInterface<SavingCase> {};

TEST_P(SavingOperationTest, WritesTheWholeRecordWithTheChange) {
    GetParam().change();
    AllData expected = AllData::FirstRun();
    GetParam().expect(expected);
    // EnableSfx and SaveData leave the values as they were, so only the presence of the key shows
    // that they saved.
    ASSERT_TRUE(Store().HasKey(DataPlayer::ALL_DATA));
    // FromJson yields an optional, and an empty one never equals a record, so text that cannot be
    // read fails here. Comparing parsed values keeps the rows independent of number formatting.
    EXPECT_EQ(AllData::FromJson(StoredRecord()), expected) << StoredRecord();
    // Without the restart the getters could answer from memory and prove nothing about the stored
    // text.
    Restart();
    EXPECT_EQ(DataPlayer::GetLevelIndex(), expected.level) << "the next run reads what was stored";
    EXPECT_EQ(DataPlayer::GetCoin(), expected.coin);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, SavingOperationTest,
    ::testing::Values(
        SavingCase{"SetLevelIndex", [] { DataPlayer::SetLevelIndex(42); }, [](AllData& d) { d.level = 42; }},
        SavingCase{"NextLevel", [] { DataPlayer::NextLevel(); }, [](AllData& d) { d.level = 2; }},
        SavingCase{"NextLevelPastTheLast",
                   [] {
                       // 250 is the first-run MAXLEVEL. NextLevel still goes on to 251, so code
                       // that uses the index has to handle a level past the last.
                       DataPlayer::SetLevelIndex(250);
                       DataPlayer::NextLevel();
                   },
                   [](AllData& d) { d.level = 251; }},
        SavingCase{"BackLevelBelowOne",
                   [] {
                       // Two steps back from level 1 give 0 and then -1: there is no lower bound.
                       DataPlayer::BackLevel();
                       DataPlayer::BackLevel();
                   },
                   [](AllData& d) { d.level = -1; }},
        SavingCase{"DisableMusic", [] { DataPlayer::DisableMusic(); }, [](AllData& d) { d.music = 0; }},
        SavingCase{"EnableMusic",
                   [] {
                       // Music is on in the first run, so it is switched off first. Otherwise the
                       // row would also pass if EnableMusic changed nothing.
                       DataPlayer::DisableMusic();
                       DataPlayer::EnableMusic();
                   },
                   [](AllData&) {}},
        SavingCase{"DisableSfx", [] { DataPlayer::DisableSfx(); }, [](AllData& d) { d.sfx = 0; }},
        SavingCase{"EnableSfx", [] { DataPlayer::EnableSfx(); }, [](AllData&) {}},
        SavingCase{"DisableVib", [] { DataPlayer::DisableVib(); }, [](AllData& d) { d.vib = 0; }},
        SavingCase{"EnableVib",
                   [] {
                       // Vibration starts at 1 as well, so it has to be off before enabling it can
                       // show a change.
                       DataPlayer::DisableVib();
                       DataPlayer::EnableVib();
                   },
                   [](AllData&) {}},
        SavingCase{"SetKey", [] { DataPlayer::SetKey(7); }, [](AllData& d) { d.keyLamp = 7; }},
        SavingCase{"SetAdsTimeCurrent", [] { DataPlayer::SetAdsTimeCurrent(12.345f); },
                   [](AllData& d) { d.timeStart = 12.345f; }},
        SavingCase{"SetCoinAdds",
                   [] {
                       // SetCoin adds to the balance in spite of its name: 0 + 5 + 5 = 10. The
                       // next row passes -3 and ends at -3, so the sum is not held at zero.
                       DataPlayer::SetCoin(5);
                       DataPlayer::SetCoin(5);
                   },
                   [](AllData& d) { d.coin = 10; }},
        SavingCase{"SetCoinNegative", [] { DataPlayer::SetCoin(-3); }, [](AllData& d) { d.coin = -3; }},
        SavingCase{"DisFB", [] { DataPlayer::DisFB(); }, [](AllData& d) { d.wasUseFirstBranch = true; }},
        SavingCase{"DisFirstGame", [] { DataPlayer::DisFirstGame(); },
                   [](AllData& d) { d.wasFirstGame = false; }},
        SavingCase{"SetWasPassMaxLevel", [] { DataPlayer::SetWasPassMaxLevel(); },
                   [](AllData& d) { d.wasPassMaxLevel = true; }},
        SavingCase{"SaveData", [] { DataPlayer::SaveData(); }, [](AllData&) {}}),
    [](const ::testing::TestParamInfo<SavingCase>& info) { return std::string(info.param.name); });

// An absent member becomes zero or false and does not fall back to its first-run value: music
// reads 0 here, although a new player gets 1.
TEST_F(DataPlayerTest, AStoredTextLackingAMemberReadsItAsZero) {
    Store().SetString(DataPlayer::ALL_DATA,
                      R"({"coin":3,"level":12,"keyLamp":2,"vib":1,"sfx":1,"timeStart":0,)"
                      R"("canShowRate":true,"wasFirstGame":true,"MAXLEVEL":250,"extra":[1]})");
    EXPECT_EQ(DataPlayer::GetMusic(), 0) << "written without music, so music starts off";
    EXPECT_EQ(DataPlayer::GetLevelIndex(), 12);
    EXPECT_EQ(DataPlayer::GetCoin(), 3);
    EXPECT_FALSE(DataPlayer::GetWasUsedFB());

    // Sfx is already 1, so this call serves only to trigger a save. The rewritten text keeps music
    // at 0, adds the two missing flags as false and loses "extra".
    DataPlayer::EnableSfx();
    EXPECT_EQ(
        StoredRecord(),
        R"({"coin":3,"level":12,"keyLamp":2,"vib":1,"sfx":1,"music":0,"timeStart":0,"canShowRate":true,)"
        R"("wasUseFirstBranch":false,"wasFirstGame":true,"wasPassMaxLevel":false,"MAXLEVEL":250})")
        << "the next save writes every member and drops unknown ones";
}

TEST_F(DataPlayerTest, AnEmptyStoredTextCountsAsNoRecord) {
    Store().SetString(DataPlayer::ALL_DATA, "");
    engine::LogCapture log;
    // Two lamps is the first-run value, and the lack of an error entry sets this case apart from a
    // damaged record.
    EXPECT_EQ(DataPlayer::GetKey(), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(DataPlayerTest, RatedIsTrueOnlyForRateCountOne) {
    // nullopt stands for a key that was never written, which must read the same as a stored 0.
    const std::pair<std::optional<int>, bool> cases[] = {
        {std::nullopt, false}, {0, false}, {1, true}, {2, false}, {-1, false}};
    for (const auto& [stored, rated] : cases) {
        // Clears the previous row's value, so the absent case really has no key. Changing the
        // store directly also shows that Rated looks at it on each call.
        Store().DeleteKey(DataPlayer::RATE_COUNT);
        if (stored) Store().SetInt(DataPlayer::RATE_COUNT, *stored);
        EXPECT_EQ(DataPlayer::Rated(), rated)
            << "RateCount " << (stored ? std::to_string(*stored) : "absent");
    }
    DataPlayer::SetRated(true);
    // The fallback -9 is a value nothing here writes, so a missing key cannot pass for a stored 0
    // or 1.
    EXPECT_EQ(Store().GetInt(DataPlayer::RATE_COUNT, -9), 1);
    DataPlayer::SetRated(false);
    EXPECT_EQ(Store().GetInt(DataPlayer::RATE_COUNT, -9), 0);
    EXPECT_FALSE(Store().HasKey(DataPlayer::ALL_DATA)) << "rating writes its key only";
}

TEST_F(DataPlayerTest, HintCountIsOneUntilWritten) {
    // The default of 1 applies only while the key is absent; a written 0 must come back as 0.
    EXPECT_EQ(DataPlayer::GetHintCount(), 1);
    DataPlayer::SetHintCount(0);
    EXPECT_EQ(DataPlayer::GetHintCount(), 0);
    EXPECT_EQ(Store().GetInt(DataPlayer::HINT_COUNT, -9), 0);
}

class DamagedRecordTest : public ProgressStoreTest, public ::testing::WithParamInterface<const char*> {};

// The first getter triggers the load. That load copies the unreadable text to the backup key, logs
// an error naming that key and goes on with first-run values.
TEST_P(DamagedRecordTest, IsKeptUnderTheBackupKeyAndTheGameStartsAfresh) {
    const std::string damaged = GetParam();
    Store().SetString(DataPlayer::ALL_DATA, damaged);
    engine::LogCapture log;

    EXPECT_EQ(DataPlayer::GetLevelIndex(), 1);
    EXPECT_EQ(DataPlayer::GetMusic(), 1);
    EXPECT_TRUE(log.Contains(DataPlayer::ALL_DATA_BACKUP, engine::LogLevel::Error));
    EXPECT_EQ(Store().GetString(DataPlayer::ALL_DATA_BACKUP), damaged);

    // This save replaces the damaged text under the main key, and from then on the backup holds
    // the sole copy of it.
    DataPlayer::NextLevel();
    EXPECT_EQ(AllData::FromJson(StoredRecord()).value().level, 2);
    Restart();
    EXPECT_EQ(DataPlayer::GetLevelIndex(), 2);
    EXPECT_EQ(Store().GetString(DataPlayer::ALL_DATA_BACKUP), damaged) << "the backup stays for recovery";
}

// The first two texts are not valid JSON. The other four parse but are an array, null, a number
// and a string, so a successful parse is not enough: the record has to be an object.
INSTANTIATE_TEST_SUITE_P(Texts, DamagedRecordTest,
                         ::testing::Values(R"({"coin":0,"level":57,"keyL)", "level=57", "[1,2]", "null", "57",
                                           "\"text\""));

TEST_F(DataPlayerTest, ChangesKeptInMemoryNeverReachTheStore) {
    DataPlayer::SetLevelIndex(5);
    DataPlayer::SetHintCount(2);
    // Taken before the switch, so it holds level 5 and serves as the reference for an untouched
    // store.
    const std::string before = StoredRecord();

    DataPlayer::KeepChangesInMemory();
    DataPlayer::NextLevel();
    DataPlayer::DisableMusic();
    DataPlayer::SetHintCount(0);
    DataPlayer::SetRated(true);
    // Getters must follow the changes within the run (level 5 to 6, hints 2 to 0) while the store
    // keeps the old values. The rating and hint keys obey the mode as well as the main record.
    EXPECT_EQ(DataPlayer::GetLevelIndex(), 6);
    EXPECT_EQ(DataPlayer::GetHintCount(), 0);
    EXPECT_TRUE(DataPlayer::Rated());
    EXPECT_EQ(StoredRecord(), before);
    EXPECT_EQ(Store().GetInt(DataPlayer::HINT_COUNT, -1), 2);
    EXPECT_FALSE(Store().HasKey(DataPlayer::RATE_COUNT));

    Restart();
    EXPECT_EQ(DataPlayer::GetLevelIndex(), 5);
    EXPECT_EQ(DataPlayer::GetMusic(), 1);
}

TEST_F(DataPlayerTest, ProgressSurvivesAReopenOfTheStoreFile) {
    DataPlayer::NextLevel();
    DataPlayer::NextLevel();
    DataPlayer::DisableMusic();
    // 0.1f has no exact binary form, so the exact comparison after the restart needs the stored
    // text to carry enough digits to give back the same float.
    DataPlayer::SetAdsTimeCurrent(0.1f);
    // Assigned directly after the last saving call, so nothing writes it out before the restart.
    DataPlayer::canShowrate = false;

    Restart();
    EXPECT_EQ(DataPlayer::GetLevelIndex(), 3);
    EXPECT_EQ(DataPlayer::GetMusic(), 0);
    EXPECT_EQ(DataPlayer::GetAdsTime(), 0.1f);
    EXPECT_TRUE(DataPlayer::canShowrate) << "a fresh start may offer the rating again";
}

}  // namespace
