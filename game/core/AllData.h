// The player's progress record. Stored as compact JSON with one member per field, in declaration
// order; fields missing from a stored text read as zero/false.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class AllData {
public:
    int coin = 0;
    int level = 0;
    int keyLamp = 0;
    int vib = 0;
    int sfx = 0;
    int music = 0;
    float timeStart = 0;
    bool canShowRate = false;
    bool wasUseFirstBranch = false;
    bool wasFirstGame = false;
    bool wasPassMaxLevel = false;
    int MAXLEVEL = 0;

    // The record of a player who has never played.
    static AllData FirstRun();

    // Compact JSON, members in field order. A time mark that is not a finite number is written as 0
    // (with a warning), because JSON has no such number and the whole record would be unreadable.
    std::string ToJson() const;
    // Reads members by name and ignores unknown ones; a member of the wrong type reads as missing,
    // with a warning. Nothing (and `error` set) when the text is not a JSON object.
    static std::optional<AllData> FromJson(std::string_view text, std::string* error = nullptr);

    int GetLevelIndex() const { return level; }
    void NextLevel();
    void BackLevel();
    void SetLevel(int value) { level = value; }
    int GetKeyCurrent() const { return keyLamp; }
    void SetKeyCurrent(int value) { keyLamp = value; }
    void SetVib(int value) { vib = value; }
    void SetSfx(int value) { sfx = value; }
    void SetMusic(int value) { music = value; }
    void SetAdsTimeCurrent(float value) { timeStart = value; }
    float GetAdsTime() const { return timeStart; }
    // Adds to the balance.
    void SetCoin(int value);
    int GetCoin() const { return coin; }
    int GetMaxLevel() const { return MAXLEVEL; }
    void SetWasPassMax() { wasPassMaxLevel = true; }
    bool GetWasPassMax() const { return wasPassMaxLevel; }
    bool GetWasFirstGame() const { return wasFirstGame; }
    void DisFirstGame() { wasFirstGame = false; }
    bool WasUsedFirstBranch() const { return wasUseFirstBranch; }
    void DisableFirstBranch() { wasUseFirstBranch = true; }

    bool operator==(const AllData&) const = default;
};
