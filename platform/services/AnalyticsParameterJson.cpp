// Parameters as JSON members; a non-finite double has no JSON number and is written as null.
#include "platform/services/AnalyticsParameterJson.h"

namespace engine {

nlohmann::ordered_json ParameterValueToJson(const AnalyticsParameter::Value& value) {
    return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, value);
}

nlohmann::ordered_json ParametersToJson(const std::vector<AnalyticsParameter>& parameters) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& parameter : parameters)
        object[parameter.name] = ParameterValueToJson(parameter.value);
    return object;
}

}  // namespace engine
