// One picture of many: the level pictures scaled into a grid, in level order, on a dark sheet.
#pragma once

#include <string>
#include <vector>

namespace levelgallery {

struct SheetLayout {
    int columns = 10;
    int tileWidth = 180;
    int tileHeight = 320;
    int gap = 8;
};

// False with `error` set when a picture cannot be read or the sheet cannot be written; a picture
// that is missing leaves its tile empty.
bool WriteContactSheet(const std::vector<std::string>& pictures, const SheetLayout& layout,
                       const std::string& file, std::string& error);

}  // namespace levelgallery
