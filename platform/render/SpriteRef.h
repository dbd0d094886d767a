// A field naming a vector sprite. The sprite is looked up once and remembered, so drawing reads a
// pointer rather than a name; data naming a sprite that does not exist fails to load. Names are
// kept once for the process and shared, so a shot built while hazards run copies no name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Reflection.h"
#include "platform/render/VectorSprite.h"

namespace engine {

class SpriteRef {
public:
    SpriteRef() = default;
    SpriteRef(std::string_view name) : _name(Intern(name)) {}    // NOLINT: assigned from names like a field
    SpriteRef(const std::string& name) : _name(Intern(name)) {}  // NOLINT
    SpriteRef(const char* name) : _name(Intern(name)) {}         // NOLINT

    const std::string& name() const { return *_name; }
    bool IsSet() const { return !_name->empty(); }
    // Null when unset or when the sprite cannot be loaded.
    const VectorSprite* Get() const;
    // One kept copy per name: equal names are the same copy.
    bool operator==(const SpriteRef& other) const { return _name == other._name; }

private:
    static const std::string* Intern(std::string_view name);
    static const std::string& Empty();

    const std::string* _name = &Empty();
    mutable const VectorSprite* _sprite = nullptr;
    mutable uint32_t _generation = 0;
};

// A sprite field in data: the sprite's name ("" or null for none).
template <>
struct FieldCodec<SpriteRef> {
    static bool Read(const Json& j, SpriteRef& out, LoadContext& ctx);
};

}  // namespace engine
