// Level design asset: checked entry by entry when loaded, so a slip in the data is reported where it
// is instead of giving one level a wrong countdown.
#include "game/core/IW_LevelData.h"

#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <unordered_map>

#include "platform/engine/Engine.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace {

// Holds either an asset or the reason there is none. Failures are kept too, so a bad file is read
// and logged once and later loads get the same error until ClearCache.
struct CachedAsset {
    std::shared_ptr<const IW_LevelData> asset;
    std::string error;
};

// Keyed by file, so engines with other asset folders never see each other's assets.
std::unordered_map<std::string, CachedAsset> s_cache;

// A running engine decides the folder. Without one, the environment variable does, and if that is
// unset or empty, the folder fixed at build time. With "/a" as the folder, "data/levels" becomes
// "/a/resources/data/levels.json".
std::string FileOf(const std::string& resourcePath) {
    if (engine::Engine::Exists()) return engine::Resources::FilePath(resourcePath);
    const char* env = std::getenv("INKWARD_ASSETS");
    const std::string assets = env && *env ? env : INKWARD_ASSETS_DIR;
    return assets + "/resources/" + resourcePath + ".json";
}

// An empty result means the entry is good.
std::string ReadEntry(const nlohmann::json& entry, AllLevelData& out) {
    // On an error, out may already hold some of the fields; FromJson then throws the whole asset
    // away.
    if (!entry.is_object()) return "expected an object, got " + engine::JsonExcerpt(entry);
    // Presence is tracked apart from the value, because 0 is a valid time and could not tell a
    // missing field from a written one.
    bool hasTime = false;
    for (const auto& [key, value] : entry.items()) {
        if (key == "timeProtect") {
            // The type test comes first, so 3.5 and 3.0 are both refused. The range is tested on
            // 64 bits before narrowing: 3000000000 is reported instead of wrapping into a wrong
            // int.
            if (!value.is_number_integer() || value.get<std::int64_t>() < 0 ||
                value.get<std::int64_t>() > std::numeric_limits<int>::max())
                return "field 'timeProtect' must be a whole number of seconds from 0, got " +
                       engine::JsonExcerpt(value);
            out.timeProtect = value.get<int>();
            hasTime = true;
        } else if (key == "isLeft" || key == "isRight") {
            if (!value.is_boolean())
                return "field '" + key + "' must be true or false, got " + engine::JsonExcerpt(value);
            (key == "isLeft" ? out.isLeft : out.isRight) = value.get<bool>();
        } else if (key == "decription") {
            if (!value.is_string())
                return "field 'decription' must be a text, got " + engine::JsonExcerpt(value);
            out.decription = value.get<std::string>();
        } else {
            // Unknown names are errors so that a misspelt field is not silently ignored. The
            // accepted key is spelled "decription"; "description" ends up here.
            return "unknown field '" + key + "' (known: timeProtect, isLeft, isRight, decription)";
        }
    }
    if (!hasTime) return "field 'timeProtect' is missing";
    return {};
}

}  // namespace

// All or nothing: the first bad entry discards the asset, and error is written only on failure. An
// empty list is valid and leaves every level on the controller's default countdown.
std::shared_ptr<const IW_LevelData> IW_LevelData::FromJson(const nlohmann::json& document,
                                                           const std::string& label, std::string& error) {
    // The order matters: indexing a const JSON object with a missing key is undefined, so contains
    // has to come before the lookup.
    if (!document.is_object() || !document.contains("allLevelDatas") ||
        !document["allLevelDatas"].is_array()) {
        error = label + ": expected an object with the list \"allLevelDatas\"";
        return nullptr;
    }
    for (const auto& [key, value] : document.items()) {
        if (key != "allLevelDatas") {
            error = label + ": unknown member '" + key + "'";
            return nullptr;
        }
    }
    auto data = std::make_shared<IW_LevelData>();
    const nlohmann::json& entries = document["allLevelDatas"];
    data->allLevelDatas.resize(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string problem = ReadEntry(entries[i], data->allLevelDatas[i]);
        if (!problem.empty()) {
            // Names both counts, since the list starts at 0 and levels at 1: a slip in the fifth
            // entry reads "allLevelDatas[4] (level 5)".
            error = label + ": allLevelDatas[" + std::to_string(i) + "] (level " + std::to_string(i + 1) +
                    "): " + problem;
            return nullptr;
        }
    }
    return data;
}

std::shared_ptr<const IW_LevelData> IW_LevelData::Load(const std::string& resourcePath, std::string* error) {
    // Two dots anywhere are refused, even inside a name such as "a..b". This failure is not
    // cached, so it is logged on each call.
    if (resourcePath.empty() || resourcePath.find("..") != std::string::npos) {
        const std::string problem = "Level data: invalid resource path \"" + resourcePath + "\"";
        engine::Log::Error(problem);
        if (error) *error = problem;
        return nullptr;
    }
    const std::string file = FileOf(resourcePath);
    auto cached = s_cache.find(file);
    if (cached == s_cache.end()) {
        CachedAsset entry;
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            entry.error = "Level data \"" + resourcePath + "\": " + file + " cannot be read";
        } else {
            std::stringstream text;
            text << in.rdbuf();
            std::string problem;
            const std::optional<nlohmann::json> document = engine::ParseJsonText(text.str(), problem);
            if (!document)
                entry.error = file + ": " + problem;
            else
                entry.asset = FromJson(*document, file, entry.error);
        }
        // Reached only on the first read of a file; a repeated load of a bad file returns the
        // error without logging it again.
        if (!entry.asset) engine::Log::Error(entry.error);
        cached = s_cache.emplace(file, std::move(entry)).first;
    }
    // On success the caller's string is left as it was, so the returned pointer, not the text,
    // tells whether the load worked.
    if (!cached->second.asset && error) *error = cached->second.error;
    return cached->second.asset;
}

// Assets already handed out live on through their shared pointers; the next Load reads its file
// again, including one that failed before.
void IW_LevelData::ClearCache() {
    s_cache.clear();
}

// Accepts null, a plain path, or an object whose single member "asset" is a path. Null counts as
// success and clears the field, which GetTimeCountdown answers with its default.
bool engine::FieldCodec<std::shared_ptr<const IW_LevelData>>::Read(const Json& j,
                                                                   std::shared_ptr<const IW_LevelData>& out,
                                                                   LoadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return true;
    }
    std::string path;
    if (j.is_string())
        path = j.get<std::string>();
    else if (j.is_object() && j.size() == 1 && j.contains("asset") && j["asset"].is_string())
        path = j["asset"].get<std::string>();
    else {
        ctx.Fail("expected a data asset {\"asset\": \"path\"}, got " + engine::JsonExcerpt(j));
        return false;
    }
    std::string error;
    // The field is overwritten even when loading fails, so it is then null and does not keep its
    // former asset.
    out = IW_LevelData::Load(path, &error);
    if (!out) {
        ctx.Fail("level data \"" + path + "\" cannot be used: " + error);
        return false;
    }
    return true;
}
