// One named value of an analytics event. Analytics services take texts, 64-bit integers and
// doubles only; booleans travel as the texts "True" and "False".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace engine {

struct AnalyticsParameter {
    using Value = std::variant<std::string, std::int64_t, double>;

    std::string name;
    Value value;

    AnalyticsParameter(std::string parameterName, std::string text)
        : name(std::move(parameterName)), value(std::move(text)) {}
    AnalyticsParameter(std::string parameterName, const char* text)
        : name(std::move(parameterName)), value(std::string(text ? text : "")) {}
    AnalyticsParameter(std::string parameterName, std::string_view text)
        : name(std::move(parameterName)), value(std::string(text)) {}

    template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
        AnalyticsParameter(std::string parameterName, T number)
        : name(std::move(parameterName)), value(static_cast<std::int64_t>(number)) {}

    template <typename T>
    requires std::is_floating_point_v<T> AnalyticsParameter(std::string parameterName, T number)
        : name(std::move(parameterName)), value(static_cast<double>(number)) {}

    // A bool would silently become a number; callers pick the text with BoolText.
    AnalyticsParameter(std::string, bool) = delete;

    static const char* BoolText(bool flag) { return flag ? "True" : "False"; }

    bool operator==(const AnalyticsParameter&) const = default;
};

}  // namespace engine
