// Resolving sprite names, and reading them from data.
#include "platform/render/SpriteRef.h"

#include <functional>
#include <mutex>
#include <unordered_set>

#include "platform/engine/JsonText.h"
#include "platform/render/SpriteLibrary.h"

namespace engine {

namespace {

// The transparent marker, paired with std::equal_to<>, lets find take a string_view directly, so
// looking up a known name allocates no string.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

}  // namespace

const std::string& SpriteRef::Empty() {
    static const std::string empty;
    return empty;
}

// Callers keep the returned pointer for good and compare names by it. That holds because
// unordered_set elements stay in place when the table rehashes and nothing here erases one.
const std::string* SpriteRef::Intern(std::string_view name) {
    if (name.empty()) return &Empty();
    // Never destroyed: a sprite field of an object held by a static may outlive any other static.
    static std::mutex& mutex = *new std::mutex;
    static auto& names = *new std::unordered_set<std::string, NameHash, std::equal_to<>>;
    std::lock_guard lock(mutex);
    auto it = names.find(name);
    if (it == names.end()) it = names.emplace(name).first;
    return &*it;
}

// A new reference starts at generation 0 and the library at 1, so the first call does the lookup.
// A null result is remembered as well, until Clear raises the generation and the old pointer is
// dropped unread.
const VectorSprite* SpriteRef::Get() const {
    if (_name->empty()) return nullptr;
    if (_generation != SpriteLibrary::generation()) {
        _sprite = SpriteLibrary::Get(*_name);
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
    // Loading here makes a bad sprite fail with the data that names it, and leaves the result
    // cached for the first draw.
    if (!SpriteLibrary::Get(name)) {
        ctx.Fail("no usable sprite \"" + name + "\" (" + SpriteLibrary::FilePath(name) + ")");
        return false;
    }
    out = SpriteRef(name);
    return true;
}

}  // namespace engine
