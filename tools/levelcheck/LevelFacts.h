// What a level template is made of, read from its file: the level-object classes it uses (also
// through the object templates it names, such as a cannon's bullet), grouped into the families
// of level objects, and whether it has areas where drawing is forbidden.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace levelcheck {

struct ClassFamily {
    const char* className;
    const char* family;
};

class LevelFacts {
public:
    // The game's level-object and danger-contact classes with their family, in family order.
    static const std::vector<ClassFamily>& KnownClasses();
    static const char* FamilyOf(const std::string& className);

    // Null with `error` set when the file cannot be read or parsed; `resourcesDir` resolves the
    // templates the level names.
    static std::optional<LevelFacts> Read(const std::string& file, const std::string& resourcesDir,
                                          std::string& error);

    // Level-object classes used, by name.
    const std::set<std::string>& classes() const { return _classes; }
    // Families used, in the order of KnownClasses, then "no-draw areas" when there are some.
    std::vector<std::string> Families() const;
    bool hasNoDrawArea() const { return _noDrawArea; }

private:
    std::set<std::string> _classes;
    bool _noDrawArea = false;
};

}  // namespace levelcheck
