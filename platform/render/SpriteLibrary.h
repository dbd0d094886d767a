// Vector sprites by name: assets/sprites/NAME.json under the engine's assets folder, loaded and
// tessellated on first use and kept for the process. A file that fails is reported once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/render/VectorSprite.h"

namespace engine {

class SpriteLibrary {
public:
    SpriteLibrary() = delete;

    // Null when the name is invalid, the file is missing or wrong (logged once per file).
    static const VectorSprite* Get(std::string_view name);
    // Letters, digits, '_', '-' and '/' between folder names; nothing that climbs out of the folder.
    static bool IsValidName(std::string_view name);
    static std::string FilePath(std::string_view name);
    // Forgets every loaded sprite; references resolved earlier resolve again.
    static void Clear();
    static uint32_t generation() { return s_generation; }

private:
    static inline uint32_t s_generation = 1;
};

}  // namespace engine
