/*
 * Reads an impression's revenue in two steps, JSON to text and text to number, so a caller can
 * tell a report without revenue (empty text) from one whose revenue is not a number.
 */
#include "sdk/ads/YandexAdImpressionData.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace NimbrelFoundation::Ads {

YandexAdImpressionData YandexAdImpressionData::FromJsonText(std::string_view json) {
    YandexAdImpressionData data;
    // The false argument turns parse exceptions off; malformed text comes back as a discarded
    // value.
    const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return data;
    const auto revenue = root.find("revenue_USD");
    if (revenue == root.end()) return data;
    if (revenue->is_string())
        data.revenue_USD = revenue->get<std::string>();
    else if (revenue->is_number())
        data.revenue_USD = revenue->dump();
    return data;
}

std::optional<double> YandexAdImpressionData::ParseRevenue(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // from_chars also reads "inf" and "nan" as numbers, so they have to be refused here, along
    // with amounts below zero.
    if (!std::isfinite(value) || value < 0) return std::nullopt;
    return value;
}

}  // namespace NimbrelFoundation::Ads
