// Where a banner or MREC sits on the screen; the numbers are those the networks and stored data use.
#pragma once

#include <cstdint>

namespace NimbrelFoundation::Ads {

enum class BannerPosition : std::int32_t {
    Top = 0,
    Bottom = 1,
    Center = 2,
    TopLeft = 3,
    TopRight = 4,
    BottomLeft = 5,
    BottomRight = 6,
    CenterLeft = 7,
    CenterRight = 8,
};

}  // namespace NimbrelFoundation::Ads
