// An analytics user property kept until Firebase is ready, fixed at creation.
#pragma once

#include <string>
#include <utility>

namespace NimbrelFoundation::Firebase {

class FirebaseProperty {
public:
    FirebaseProperty(std::string name, std::string value)
        : _name(std::move(name)), _value(std::move(value)) {}

    const std::string& Name() const { return _name; }
    const std::string& Value() const { return _value; }

private:
    std::string _name;
    std::string _value;
};

}  // namespace NimbrelFoundation::Firebase
