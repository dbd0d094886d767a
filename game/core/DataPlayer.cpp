// Progress store over the settings store. A stored record that cannot be read is kept under a
// backup key, so the player's progress can still be recovered by hand, and the game starts afresh.
#include "game/core/DataPlayer.h"

#include <string>

#include "platform/engine/Log.h"
#include "platform/storage/KeyValueStore.h"

namespace {

// Looked up on each call, so no reference to the store is kept in this file.
engine::KeyValueStore& Store() {
    return engine::KeyValueStore::Default();
}

}  // namespace

// Loads on first use, then hands out the same record, so setters change it in place. The reference
// holds until ResetForTests drops the record.
AllData& DataPlayer::Data() {
    if (!allData) allData = Load();
    return *allData;
}

// Empty text counts as a first run and logs no error. The first-run record is not written here; it
// reaches the store with the next SaveData.
AllData DataPlayer::Load() {
    const std::string text = Store().GetString(ALL_DATA);
    if (text.empty()) return AllData::FirstRun();
    std::string error;
    if (std::optional<AllData> stored = AllData::FromJson(text, &error)) return *stored;
    engine::Log::Errorf("Stored progress \"{}\" is unreadable ({}); kept under \"{}\", starting from level 1",
                        ALL_DATA, error, ALL_DATA_BACKUP);
    // The raw text must be put aside now, because the next SaveData overwrites ALL_DATA with the
    // fresh record.
    Store().SetString(ALL_DATA_BACKUP, text);
    return AllData::FirstRun();
}

// Setters change the record first and then call this. In memory mode the change simply stays in
// `allData`.
void DataPlayer::SaveData() {
    if (s_inMemory) return;
    Store().SetString(ALL_DATA, Data().ToJson());
}

void DataPlayer::KeepChangesInMemory() {
    if (s_inMemory) return;
    // The record, hint count and rating must be read before the flag is set. Afterwards
    // GetHintCount and Rated return the in-memory copies, so the stored values would not be picked
    // up.
    Data();
    s_hintCount = GetHintCount();
    s_rated = Rated();
    s_inMemory = true;
}

// Stored keys are untouched. The hint and rating copies need no reset, since KeepChangesInMemory
// refills them before they are used again.
void DataPlayer::ResetForTests() {
    allData.reset();
    canShowrate = true;
    s_inMemory = false;
}

int DataPlayer::GetLevelIndex() {
    return Data().GetLevelIndex();
}

void DataPlayer::SetLevelIndex(int level) {
    Data().SetLevel(level);
    SaveData();
}

void DataPlayer::NextLevel() {
    Data().NextLevel();
    SaveData();
}

void DataPlayer::BackLevel() {
    Data().BackLevel();
    SaveData();
}

// Returns the stored number as it is: the setters write 1 or 0, but a loaded record may hold
// another integer.
int DataPlayer::GetMusic() {
    return Data().music;
}

void DataPlayer::EnableMusic() {
    Data().SetMusic(1);
    SaveData();
}

void DataPlayer::DisableMusic() {
    Data().SetMusic(0);
    SaveData();
}

int DataPlayer::GetSfx() {
    return Data().sfx;
}

void DataPlayer::EnableSfx() {
    Data().SetSfx(1);
    SaveData();
}

void DataPlayer::DisableSfx() {
    Data().SetSfx(0);
    SaveData();
}

int DataPlayer::GetVib() {
    return Data().vib;
}

void DataPlayer::EnableVib() {
    Data().SetVib(1);
    SaveData();
}

void DataPlayer::DisableVib() {
    Data().SetVib(0);
    SaveData();
}

// Comes from the record: 250 after a first run, 0 if a stored record lacks the member.
int DataPlayer::GetMaxLevel() {
    return Data().GetMaxLevel();
}

int DataPlayer::GetKey() {
    return Data().GetKeyCurrent();
}

void DataPlayer::SetKey(int countKey) {
    Data().SetKeyCurrent(countKey);
    SaveData();
}

float DataPlayer::GetAdsTime() {
    return Data().GetAdsTime();
}

// A non-finite value stays in memory but is saved as 0.
void DataPlayer::SetAdsTimeCurrent(float vl) {
    Data().SetAdsTimeCurrent(vl);
    SaveData();
}

int DataPlayer::GetCoin() {
    return Data().GetCoin();
}

// Takes a change, not a total: with a balance of 100, passing 120 gives 220.
void DataPlayer::SetCoin(int coinValueX) {
    Data().SetCoin(coinValueX);
    SaveData();
}

bool DataPlayer::GetWasUsedFB() {
    return Data().WasUsedFirstBranch();
}

// Sets the used flag to true, whereas DisFirstGame clears its flag to false.
void DataPlayer::DisFB() {
    Data().DisableFirstBranch();
    SaveData();
}

bool DataPlayer::GetWasFirstGame() {
    return Data().GetWasFirstGame();
}

void DataPlayer::DisFirstGame() {
    Data().DisFirstGame();
    SaveData();
}

bool DataPlayer::GetWasPasMaxLevel() {
    return Data().GetWasPassMax();
}

void DataPlayer::SetWasPassMaxLevel() {
    Data().SetWasPassMax();
    SaveData();
}

// A stored 2 counts as not rated; SetRated writes just 1 or 0.
bool DataPlayer::Rated() {
    if (s_inMemory) return s_rated;
    return Store().GetInt(RATE_COUNT, 0) == 1;
}

void DataPlayer::SetRated(bool value) {
    if (s_inMemory) {
        s_rated = value;
        return;
    }
    Store().SetInt(RATE_COUNT, value ? 1 : 0);
}

int DataPlayer::GetHintCount() {
    if (s_inMemory) return s_hintCount;
    return Store().GetInt(HINT_COUNT, DEFAULT_HINT_COUNT);
}

// The count is stored without a range check.
void DataPlayer::SetHintCount(int count) {
    if (s_inMemory) {
        s_hintCount = count;
        return;
    }
    Store().SetInt(HINT_COUNT, count);
}
