// One house ad as the maker's ads service describes it. Members of the service's objects map onto
// the fields by name; others are ignored, and a missing member leaves its field empty.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace NimbrelFoundation::CrossPromotion {

struct NBLAd {
    std::int32_t id = 0;
    std::string title;
    std::string videoUrl;
    std::string trackingUrl;
    std::string packageBundle;
    std::vector<std::string> ctaTexts;
};

// Throws nlohmann::json::exception for an element that is not such an object (a member of the wrong
// type, an id outside 32 bits), so a damaged list is refused whole.
void from_json(const nlohmann::json& json, NBLAd& ad);

}  // namespace NimbrelFoundation::CrossPromotion
