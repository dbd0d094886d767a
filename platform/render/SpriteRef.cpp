// Resolving sprite names, and reading them from data.
#include "platform/render/SpriteRef.h"

#include "platform/engine/JsonText.h"
#include "platform/render/SpriteLibrary.h"

namespace engine {

const VectorSprite* SpriteRef::Get() const {
    if (_name.empty()) return nullptr;
    if (_generation != SpriteLibrary::generation()) {
        _sprite = SpriteLibrary::Get(_name);
        _generation = SpriteLibrary::generation();
    }
    return _sprite;
}

bool FieldCodec<SpriteRef>::Read(const Json& j, SpriteRef& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = SpriteRef();
        return true;
    }
    if (!j.is_string()) {
        ctx.Fail("expected a sprite name, got " + JsonExcerpt(j));
        return false;
    }
    const std::string& name = j.get_ref<const std::string&>();
    if (name.empty()) {
        out = SpriteRef();
        return true;
    }
    if (!SpriteLibrary::IsValidName(name)) {
        ctx.Fail("sprite name \"" + name + "\" is not valid (letters, digits, '_', '-' and '/' only)");
        return false;
    }
    if (!SpriteLibrary::Get(name)) {
        ctx.Fail("no usable sprite \"" + name + "\" (" + SpriteLibrary::FilePath(name) + ")");
        return false;
    }
    out = SpriteRef(name);
    return true;
}

}  // namespace engine
