// JSON arrays of records, read and written with the records' own JSON conversions (from_json and
// to_json found by argument-dependent lookup).
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace NimbrelFoundation::Util {

class JsonHelper {
public:
    JsonHelper() = delete;

    // Nothing when the text is not a JSON array or an element does not convert to T.
    template <typename T>
    static std::optional<std::vector<T>> getJsonArray(std::string_view json) {
        const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
        if (root.is_discarded() || !root.is_array()) return std::nullopt;
        try {
            return root.get<std::vector<T>>();
        } catch (const nlohmann::json::exception&) {
            return std::nullopt;
        }
    }

    // The bare array text, compact.
    template <typename T>
    static std::string arrayToJson(const std::vector<T>& array) {
        return nlohmann::json(array).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
};

}  // namespace NimbrelFoundation::Util
