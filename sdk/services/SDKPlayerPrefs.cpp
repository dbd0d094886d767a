/*
 * The getters and setters all end at the store that KeyValueStore::Default() returns, so nothing
 * is cached here. The date pair goes through the string pair, with DateText and ParseDateText as
 * its two halves, and SetBoolean goes through SetInt. GetBoolean takes the store itself because it
 * also needs HasKey.
 */
#include "sdk/services/SDKPlayerPrefs.h"

#include "platform/storage/KeyValueStore.h"
#include "sdk/services/NDebug.h"

using engine::DateTime;
using engine::KeyValueStore;
using NimbrelFoundation::Common::NDebug;

DateTime SDKPlayerPrefs::GetDateTime(const std::string& key, DateTime def) {
    const std::string text = GetString(key, "");
    if (text.empty()) return def;
    if (auto date = ParseDateText(text)) return *date;
    NDebug::LogWarning(
        NDebug::Format("The stored date under \"{0}\" is not a date; it reads as absent", key));
    return def;
}

void SDKPlayerPrefs::SetDateTime(const std::string& key, DateTime val) {
    SetString(key, DateText(val));
}

void SDKPlayerPrefs::SetInt(const std::string& key, int value) {
    KeyValueStore::Default().SetInt(key, value);
}

int SDKPlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    return KeyValueStore::Default().GetInt(key, defaultValue);
}

void SDKPlayerPrefs::SetString(const std::string& key, const std::string& value) {
    KeyValueStore::Default().SetString(key, value);
}

std::string SDKPlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return KeyValueStore::Default().GetString(key, defaultValue);
}

void SDKPlayerPrefs::SetBoolean(const std::string& key, bool value) {
    SetInt(key, value ? 1 : 0);
}

bool SDKPlayerPrefs::GetBoolean(const std::string& key, bool defaultValue) {
    KeyValueStore& store = KeyValueStore::Default();
    // The write makes the first default stick: GetBoolean(key, true) on an absent key stores 1, so
    // a later GetBoolean(key, false) finds the key and still returns true.
    if (!store.HasKey(key)) store.SetInt(key, defaultValue ? 1 : 0);
    // Only 1 counts as true, so a 2 stored through SetInt reads as false.
    return store.GetInt(key, defaultValue ? 1 : 0) == 1;
}

std::string SDKPlayerPrefs::DateText(DateTime date) {
    return std::to_string(date.ToBinary());
}

std::optional<DateTime> SDKPlayerPrefs::ParseDateText(std::string_view text) {
    const std::optional<std::int64_t> binary = engine::ParseInt64(text);
    if (!binary) return std::nullopt;
    return DateTime::FromBinary(*binary);
}
