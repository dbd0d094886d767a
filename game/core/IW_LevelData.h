// The per-level design list, a data asset in assets/resources/<path>.json of the form
// {"allLevelDatas": [{"timeProtect": 3, "isLeft": false, "isRight": false, "decription": ""}, …]};
// entry i describes level i + 1. Component fields name it as {"asset": "leveldata/IW_LevelData"}.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/core/AllLevelData.h"
#include "platform/engine/Reflection.h"

class IW_LevelData {
public:
    std::vector<AllLevelData> allLevelDatas;

    // Reads the asset once and keeps it. Null when it cannot be used, with an error logged that
    // names the file and the bad entry; `error` (if given) receives the same text.
    static std::shared_ptr<const IW_LevelData> Load(const std::string& resourcePath,
                                                    std::string* error = nullptr);
    // Checks a parsed asset; `label` names it in the error.
    static std::shared_ptr<const IW_LevelData> FromJson(const nlohmann::json& document,
                                                        const std::string& label, std::string& error);
    static void ClearCache();
};

namespace engine {

template <>
struct FieldCodec<std::shared_ptr<const IW_LevelData>> {
    // {"asset": "path"} or "path"; null leaves the field empty.
    static bool Read(const Json& j, std::shared_ptr<const IW_LevelData>& out, LoadContext& ctx);
};

}  // namespace engine
