// The design record of one level: its protection countdown and the designer's notes.
#pragma once

#include <string>

struct AllLevelData {
    // Seconds the character must survive once the line is drawn.
    int timeProtect = 0;
    bool isLeft = false;
    bool isRight = false;
    std::string decription;

    bool operator==(const AllLevelData&) const = default;
};
