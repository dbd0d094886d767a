// Loading and caching vector sprites by name.
#include "platform/render/SpriteLibrary.h"

#include <memory>
#include <unordered_map>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {

std::unordered_map<std::string, std::unique_ptr<VectorSprite>>& Cache() {
    static std::unordered_map<std::string, std::unique_ptr<VectorSprite>> cache;
    return cache;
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
    const std::string path = FilePath(name);
    auto& cache = Cache();
    auto it = cache.find(path);
    if (it != cache.end()) return it->second.get();
    std::string error;
    std::unique_ptr<VectorSprite> sprite = VectorSprite::LoadFile(path, error);
    if (!sprite) Log::Errorf("Sprite '{}' could not be loaded: {}", name, error);
    const VectorSprite* raw = sprite.get();
    cache.emplace(path, std::move(sprite));
    return raw;
}

void SpriteLibrary::Clear() {
    Cache().clear();
    ++s_generation;
}

}  // namespace engine
