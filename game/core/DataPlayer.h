// The progress store: one AllData record for the process, read from the settings store on first
// use and written back whole after every change, plus the rating and hint keys beside it.
#pragma once

#include <optional>

#include "game/core/AllData.h"

class DataPlayer {
public:
    static constexpr const char* ALL_DATA = "ALLDATA";
    // Where an unreadable record is kept before the first-run record replaces it.
    static constexpr const char* ALL_DATA_BACKUP = "ALLDATA_corrupt";
    static constexpr const char* RATE_COUNT = "RateCount";
    static constexpr const char* HINT_COUNT = "hintCount";
    static constexpr int DEFAULT_HINT_COUNT = 1;

    // Whether the rating prompt may be offered in this run; never stored.
    static inline bool canShowrate = true;

    DataPlayer() = delete;

    static void SaveData();

    static int GetLevelIndex();
    static void SetLevelIndex(int level);
    static void NextLevel();
    static void BackLevel();

    static int GetMusic();
    static void EnableMusic();
    static void DisableMusic();
    static int GetSfx();
    static void EnableSfx();
    static void DisableSfx();
    static int GetVib();
    static void EnableVib();
    static void DisableVib();

    static int GetMaxLevel();
    static int GetKey();
    static void SetKey(int countKey);
    static float GetAdsTime();
    static void SetAdsTimeCurrent(float vl);
    static int GetCoin();
    // Adds to the balance.
    static void SetCoin(int coinValueX);
    static bool GetWasUsedFB();
    static void DisFB();
    static bool GetWasFirstGame();
    static void DisFirstGame();
    static bool GetWasPasMaxLevel();
    static void SetWasPassMaxLevel();

    // "RateCount" holding exactly 1.
    static bool Rated();
    static void SetRated(bool value);

    // "hintCount", 1 when absent.
    static int GetHintCount();
    static void SetHintCount(int count);

    // From now on nothing is written to the settings store: the record, the hint count and the
    // rating change in memory for the rest of the process. A level played from a file for design or
    // testing must leave the player's progress as it was.
    static void KeepChangesInMemory();

    // Forgets the loaded record and sets canShowrate again, as at a fresh start: the next use reads
    // the settings store anew.
    static void ResetForTests();

private:
    static AllData& Data();
    static AllData Load();

    static inline std::optional<AllData> allData;
    static inline bool s_inMemory = false;
    static inline int s_hintCount = DEFAULT_HINT_COUNT;
    static inline bool s_rated = false;
};
