// An analytics event kept until Firebase is ready: its name and its parameters, fixed at creation.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/services/AnalyticsParameter.h"

namespace NimbrelFoundation::Firebase {

using Parameter = engine::AnalyticsParameter;

class FirebaseEvent {
public:
    FirebaseEvent(std::string eventName, std::vector<Parameter> parameters)
        : _eventName(std::move(eventName)), _parameters(std::move(parameters)) {}

    const std::string& EventName() const { return _eventName; }
    const std::vector<Parameter>& Parameters() const { return _parameters; }

private:
    std::string _eventName;
    std::vector<Parameter> _parameters;
};

}  // namespace NimbrelFoundation::Firebase
