// The impression record an ad network hands over with each shown ad, and its revenue text.
#include <cmath>

#include "fuzz/Fuzz.h"
#include "sdk/ads/YandexAdImpressionData.h"

INKWARD_FUZZ_TARGET(ad_impression, ::fuzz::Seeds{R"({"revenue_USD":"0.012345","currency":"USD"})",
                                                 R"({"revenue_USD":0.5})", R"({"revenue_USD":" 1.25 "})", "{}"}) {
    using NimbrelFoundation::Ads::YandexAdImpressionData;
    const YandexAdImpressionData data = YandexAdImpressionData::FromJsonText(input);
    for (const std::string_view text : {std::string_view(data.revenue_USD), input}) {
        const auto revenue = YandexAdImpressionData::ParseRevenue(text);
        if (revenue) FUZZ_CHECK(std::isfinite(*revenue) && *revenue >= 0, "a revenue that is not a finite amount");
    }
}
