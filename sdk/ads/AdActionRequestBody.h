// The body of an impression or click report to the maker's ads service, written as compact JSON
// with its members in a fixed order.
#pragma once

#include <cstdint>
#include <string>

namespace NimbrelFoundation::CrossPromotion {

class AdActionRequestBody {
public:
    std::int32_t adId = 0;
    std::string type;
    std::string advertisingId;
    std::string osVersion;
    std::string appVersion;
    std::string deviceModel;
    std::string placement;

    // {"adId":…,"type":…,"advertisingId":…,"osVersion":…,"appVersion":…,"deviceModel":…,"placement":…}
    std::string ToJson() const;

    class Builder {
    public:
        Builder() = delete;
        // The device and app members are filled at the moment of the call.
        static AdActionRequestBody CreateImpression(std::int32_t adId, const std::string& advertisingId,
                                                    const std::string& placement);
        static AdActionRequestBody CreateClick(std::int32_t adId, const std::string& advertisingId,
                                               const std::string& placement);

    private:
        static AdActionRequestBody Create(const char* type, std::int32_t adId,
                                          const std::string& advertisingId, const std::string& placement);
    };
};

}  // namespace NimbrelFoundation::CrossPromotion
