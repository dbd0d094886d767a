/*
 * Fills a house ad from a JSON object, checking the id by hand and passing the other members
 * through one helper. A wrong type throws, and fields read before the throw stay filled.
 */
#include "sdk/ads/NBLAd.h"

#include <limits>

namespace NimbrelFoundation::CrossPromotion {

namespace {

// A missing or null member leaves the field as it was.
template <typename T>
void Member(const nlohmann::json& json, const char* name, T& out) {
    const auto found = json.find(name);
    if (found != json.end() && !found->is_null()) out = found->get<T>();
}

}  // namespace

void from_json(const nlohmann::json& json, NBLAd& ad) {
    if (!json.is_object())
        throw nlohmann::json::type_error::create(302, "a house ad must be an object", &json);
    if (const auto id = json.find("id"); id != json.end() && !id->is_null()) {
        // Checked first because get would silently cut 7.5 to 7.
        if (!id->is_number_integer())
            throw nlohmann::json::type_error::create(302, "\"id\" must be a whole number", &json);
        const auto value = id->get<std::int64_t>();
        // Compared in 64 bits before narrowing, so 2147483648 is refused instead of turning
        // negative.
        if (value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max())
            throw nlohmann::json::out_of_range::create(406, "\"id\" does not fit 32 bits", &json);
        ad.id = static_cast<std::int32_t>(value);
    }
    Member(json, "title", ad.title);
    Member(json, "videoUrl", ad.videoUrl);
    Member(json, "trackingUrl", ad.trackingUrl);
    Member(json, "packageBundle", ad.packageBundle);
    Member(json, "ctaTexts", ad.ctaTexts);
}

}  // namespace NimbrelFoundation::CrossPromotion
