/*
 * Builds ad action reports and turns them into JSON text. CreateImpression and CreateClick differ
 * only in the type word they hand to Create, which copies the caller's values and reads the OS,
 * app and device details on the spot. ToJson then writes whatever the members hold, empty ones
 * included.
 */
#include "sdk/ads/AdActionRequestBody.h"

#include <nlohmann/json.hpp>

#include "platform/device/Application.h"
#include "platform/device/SystemInfo.h"

namespace NimbrelFoundation::CrossPromotion {

std::string AdActionRequestBody::ToJson() const {
    // The ordered kind keeps members as inserted; plain json would sort them by key.
    nlohmann::ordered_json json;
    json["adId"] = adId;
    json["type"] = type;
    json["advertisingId"] = advertisingId;
    json["osVersion"] = osVersion;
    json["appVersion"] = appVersion;
    json["deviceModel"] = deviceModel;
    json["placement"] = placement;
    // Indent -1 gives one line without spaces, and false keeps non-ASCII text as UTF-8. With
    // replace, invalid UTF-8 becomes U+FFFD; the default handler would throw.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

AdActionRequestBody AdActionRequestBody::Builder::Create(const char* type, std::int32_t adId,
                                                         const std::string& advertisingId,
                                                         const std::string& placement) {
    AdActionRequestBody body;
    body.adId = adId;
    body.type = type;
    body.advertisingId = advertisingId;
    body.osVersion = engine::SystemInfo::operatingSystem();
    body.appVersion = engine::Application::version();
    body.deviceModel = engine::SystemInfo::deviceModel();
    body.placement = placement;
    return body;
}

AdActionRequestBody AdActionRequestBody::Builder::CreateImpression(std::int32_t adId,
                                                                   const std::string& advertisingId,
                                                                   const std::string& placement) {
    return Create("impression", adId, advertisingId, placement);
}

AdActionRequestBody AdActionRequestBody::Builder::CreateClick(std::int32_t adId,
                                                              const std::string& advertisingId,
                                                              const std::string& placement) {
    return Create("click", adId, advertisingId, placement);
}

}  // namespace NimbrelFoundation::CrossPromotion
