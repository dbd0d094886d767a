// Typed helpers over the key-value settings store: integers and texts as they are, booleans as the
// integers 1 and 0, and dates as the decimal text of their 64-bit binary form.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/services/DateTime.h"

class SDKPlayerPrefs {
public:
    SDKPlayerPrefs() = delete;

    // An absent or empty text reads as `def`; so does a text that is not a decimal 64-bit integer
    // naming a date, which only a damaged store holds (it is logged).
    static engine::DateTime GetDateTime(const std::string& key, engine::DateTime def);
    static void SetDateTime(const std::string& key, engine::DateTime val);
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue);
    static void SetBoolean(const std::string& key, bool value);
    // An absent key first gets `defaultValue` written under it; true when the stored integer is 1.
    static bool GetBoolean(const std::string& key, bool defaultValue);

    // The stored date text: the decimal binary form. Nothing for any other text.
    static std::string DateText(engine::DateTime date);
    static std::optional<engine::DateTime> ParseDateText(std::string_view text);
};
