// JSON form of analytics parameters: an object whose members keep the parameters' order.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "platform/services/AnalyticsParameter.h"

namespace engine {

nlohmann::ordered_json ParameterValueToJson(const AnalyticsParameter::Value& value);
nlohmann::ordered_json ParametersToJson(const std::vector<AnalyticsParameter>& parameters);

}  // namespace engine
