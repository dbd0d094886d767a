// The one member of a Yandex impression report the adapter reads: the revenue in US dollars, as
// decimal text. Other members are ignored.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace NimbrelFoundation::Ads {

struct YandexAdImpressionData {
    std::string revenue_USD;

    // Reads the network's impression JSON text. A text that is not a JSON object gives an empty
    // record; a number in "revenue_USD" is kept as its text, any other kind of value as none.
    static YandexAdImpressionData FromJsonText(std::string_view json);
    // The revenue as a number: a finite, non-negative decimal with a dot, spaces around it allowed;
    // nothing for any other text.
    static std::optional<double> ParseRevenue(std::string_view text);
};

}  // namespace NimbrelFoundation::Ads
