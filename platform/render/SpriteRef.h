// A field naming a vector sprite. The sprite is looked up once and remembered, so drawing reads a
// pointer rather than a name; data naming a sprite that does not exist fails to load.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/engine/Reflection.h"
#include "platform/render/VectorSprite.h"

namespace engine {

class SpriteRef {
public:
    SpriteRef() = default;
    SpriteRef(std::string name) : _name(std::move(name)) {}  // NOLINT: assigned from names like a field
    SpriteRef(const char* name) : _name(name) {}             // NOLINT

    const std::string& name() const { return _name; }
    bool IsSet() const { return !_name.empty(); }
    // Null when unset or when the sprite cannot be loaded.
    const VectorSprite* Get() const;
    bool operator==(const SpriteRef& other) const { return _name == other._name; }

private:
    std::string _name;
    mutable const VectorSprite* _sprite = nullptr;
    mutable uint32_t _generation = 0;
};

// A sprite field in data: the sprite's name ("" or null for none).
template <>
struct FieldCodec<SpriteRef> {
    static bool Read(const Json& j, SpriteRef& out, LoadContext& ctx);
};

}  // namespace engine
