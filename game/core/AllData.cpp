// Progress record text: written by hand so the member order is exactly the field order, read
// leniently member by member.
#include "game/core/AllData.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"

namespace {

using Json = nlohmann::json;

// No range checks, as callers expect, but wrapping instead of overflowing: signed overflow would
// be undefined behaviour.
int WrappingAdd(int a, int b) {
    // Unsigned addition wraps modulo 2^32 and the cast back keeps the bit pattern, so 2147483647 +
    // 1 gives -2147483648. A b of -1 becomes 4294967295, which takes one off: level 5 turns into
    // 4.
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// Only logs. The readers below call it last and leave `out` untouched, so the field keeps the
// value it had before the read.
void WarnWrongType(const char* member, const Json& value, const char* expected) {
    engine::Log::Warningf("Progress record: member \"{}\" is not {} (got {}); it reads as missing", member,
                          expected, engine::JsonExcerpt(value));
}

// An absent member returns without a warning; a present but unusable one warns. Numbers written
// with a fraction, such as 3.0, are not integers to the JSON library and are refused.
void ReadInt(const Json& object, const char* member, int& out) {
    const auto it = object.find(member);
    if (it == object.end()) return;
    if (it->is_number_integer()) {
        // Each kind is compared in its own 64-bit type. Read as signed, 18446744073709551615 would
        // turn into -1 and pass the range check.
        const bool fits = it->is_number_unsigned()
                              ? it->get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<int>::max()}
                              : it->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                    it->get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (fits) {
            out = static_cast<int>(it->get<std::int64_t>());
            return;
        }
    }
    WarnWrongType(member, *it, "a 32-bit whole number");
}

// Whole numbers are accepted too, which matters because ToJson writes a time of 0 without a
// fraction.
void ReadFloat(const Json& object, const char* member, float& out) {
    const auto it = object.find(member);
    if (it == object.end()) return;
    if (it->is_number()) {
        // Up to half a step above the largest float the text still rounds to it.
        const double limit = double{std::numeric_limits<float>::max()} + std::ldexp(1.0, 103);
        const double value = it->get<double>();
        // The largest float is 2^128 - 2^104, so the limit is 2^128 - 2^103. The comparison is
        // strict because a value exactly there rounds to infinity.
        if (std::abs(value) < limit) {
            out = static_cast<float>(value);
            return;
        }
    }
    WarnWrongType(member, *it, "a number in the range of a float");
}

// No conversion from numbers: a stored 1 or 0 is warned about and reads as missing.
void ReadBool(const Json& object, const char* member, bool& out) {
    const auto it = object.find(member);
    if (it == object.end()) return;
    if (it->is_boolean()) {
        out = it->get<bool>();
        return;
    }
    WarnWrongType(member, *it, "true or false");
}

const char* BoolText(bool value) {
    return value ? "true" : "false";
}

}  // namespace

// Differs from a default-constructed AllData, whose fields are zero or false. FromJson starts from
// that one, so a record without "level" reads as level 0, not 1.
AllData AllData::FirstRun() {
    AllData data;
    data.coin = 0;
    data.level = 1;
    data.keyLamp = 2;
    data.vib = 1;
    data.sfx = 1;
    data.music = 1;
    data.timeStart = 0;
    data.canShowRate = true;
    data.wasUseFirstBranch = false;
    data.wasFirstGame = true;
    data.wasPassMaxLevel = false;
    data.MAXLEVEL = 250;
    return data;
}

// Not limited by MAXLEVEL: 250 goes on to 251.
void AllData::NextLevel() {
    level = WrappingAdd(level, 1);
}

void AllData::BackLevel() {
    level = WrappingAdd(level, -1);
}

// A negative value takes coins away, and nothing stops the balance at zero: 10 with -30 gives -20.
void AllData::SetCoin(int value) {
    coin = WrappingAdd(coin, value);
}

std::string AllData::ToJson() const {
    // A local copy is corrected, so the record in memory keeps its non-finite time.
    float time = timeStart;
    if (!std::isfinite(time)) {
        engine::Log::Warningf("Progress record: time mark {} is not a finite number; stored as 0", time);
        time = 0;
    }
    // "{}" gives the shortest text that reads back as the same float; only a negative zero needs a
    // fraction, since "-0" reads back as the whole number 0.
    const std::string timeText = std::signbit(time) && time == 0 ? "-0.0" : fmt::format("{}", time);
    // Doubled braces are fmt's escape for literal ones. A new field needs a placeholder and an
    // argument at the same position here, and a read in FromJson.
    return fmt::format(
        R"({{"coin":{},"level":{},"keyLamp":{},"vib":{},"sfx":{},"music":{},"timeStart":{},"canShowRate":{},)"
        R"("wasUseFirstBranch":{},"wasFirstGame":{},"wasPassMaxLevel":{},"MAXLEVEL":{}}})",
        coin, level, keyLamp, vib, sfx, music, timeText, BoolText(canShowRate), BoolText(wasUseFirstBranch),
        BoolText(wasFirstGame), BoolText(wasPassMaxLevel), MAXLEVEL);
}

std::optional<AllData> AllData::FromJson(std::string_view text, std::string* error) {
    std::string problem;
    const std::optional<Json> parsed = engine::ParseJsonText(text, problem);
    if (!parsed || !parsed->is_object()) {
        // Text such as [1] parses but is no object; otherwise the parser's own message is passed
        // on. On success `error` is left alone.
        if (error) *error = parsed ? "not a JSON object" : problem;
        return std::nullopt;
    }
    const Json& root = *parsed;
    AllData data;
    ReadInt(root, "coin", data.coin);
    ReadInt(root, "level", data.level);
    ReadInt(root, "keyLamp", data.keyLamp);
    ReadInt(root, "vib", data.vib);
    ReadInt(root, "sfx", data.sfx);
    ReadInt(root, "music", data.music);
    ReadFloat(root, "timeStart", data.timeStart);
    ReadBool(root, "canShowRate", data.canShowRate);
    ReadBool(root, "wasUseFirstBranch", data.wasUseFirstBranch);
    ReadBool(root, "wasFirstGame", data.wasFirstGame);
    ReadBool(root, "wasPassMaxLevel", data.wasPassMaxLevel);
    ReadInt(root, "MAXLEVEL", data.MAXLEVEL);
    return data;
}
