// Loading and caching vector sprites by name.
#include "platform/render/SpriteLibrary.h"

#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {

std::unordered_map<std::string, std::unique_ptr<VectorSprite>>& Cache() {
    static std::unordered_map<std::string, std::unique_ptr<VectorSprite>> cache;
    return cache;
}

// Every template that shows a sprite asks for it by name each time it is built (a rain drop, a
// shot): names already seen are found without building the file path or a key string. The names
// belong to one assets folder and are forgotten when another one is in use.
struct TransparentHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
struct NameCache {
    std::string root;
    std::unordered_map<std::string, const VectorSprite*, TransparentHash, std::equal_to<>> byName;
};

NameCache& Names() {
    static NameCache names;
    return names;
}

}  // namespace

bool SpriteLibrary::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > 200 || name.front() == '/' || name.back() == '/') return false;
    char prev = '/';
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '/';
        if (!ok || (c == '/' && prev == '/')) return false;
        prev = c;
    }
    return true;
}

std::string SpriteLibrary::FilePath(std::string_view name) {
    const std::string root =
        Engine::Exists() ? Engine::Current().AssetsDir() : std::string(INKWARD_ASSETS_DIR);
    return root + "/sprites/" + std::string(name) + ".json";
}

const VectorSprite* SpriteLibrary::Get(std::string_view name) {
    if (!IsValidName(name)) {
        Log::Errorf("Sprite name '{}' is not valid (letters, digits, '_', '-' and '/' only)", name);
        return nullptr;
    }
    NameCache& names = Names();
    static const std::string s_builtRoot(INKWARD_ASSETS_DIR);
    const std::string& root = Engine::Exists() ? Engine::Current().AssetsDir() : s_builtRoot;
    if (names.root != root) {
        names.byName.clear();
        names.root = root;
    }
    if (auto known = names.byName.find(name); known != names.byName.end()) return known->second;
    const std::string path = FilePath(name);
    auto& cache = Cache();
    auto it = cache.find(path);
    if (it != cache.end()) {
        names.byName.emplace(std::string(name), it->second.get());
        return it->second.get();
    }
    std::string error;
    std::unique_ptr<VectorSprite> sprite = VectorSprite::LoadFile(path, error);
    if (!sprite) Log::Errorf("Sprite '{}' could not be loaded: {}", name, error);
    const VectorSprite* raw = sprite.get();
    cache.emplace(path, std::move(sprite));
    names.byName.emplace(std::string(name), raw);
    return raw;
}

void SpriteLibrary::Clear() {
    Cache().clear();
    Names().byName.clear();
    ++s_generation;
}

}  // namespace engine
