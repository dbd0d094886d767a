// What a renderer draws with beyond its colour: a tint, float and colour properties by name and
// shader keywords. Sprites honour the fade convention: while the keyword "FADE_ON" is enabled,
// alpha is multiplied by 1 - "_FadeAmount" (clamped to 0..1), so -0.1 shows the sprite whole and
// 0.75 leaves a quarter of it. Materials named in data are shared by name, like assets.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Reflection.h"

namespace engine {

class Material : public Object {
public:
    static constexpr const char* FADE_KEYWORD = "FADE_ON";
    static constexpr const char* FADE_PROPERTY = "_FadeAmount";

    Material() = default;
    explicit Material(std::string materialName) : name(std::move(materialName)) {}

    // A stable id per property or keyword name, so per-frame code avoids text lookups.
    static int PropertyToID(std::string_view propertyName);
    static const std::string& IDToName(int id);

    // The material of this name, created on first use; data naming it gets this same instance.
    static std::shared_ptr<Material> Shared(const std::string& materialName);
    static void ClearShared();
    // A copy with its own properties (a renderer's own instance).
    std::shared_ptr<Material> Clone() const;

    std::string name;
    Color color = Color::white();

    void SetFloat(int id, float value);
    void SetFloat(std::string_view propertyName, float value) { SetFloat(PropertyToID(propertyName), value); }
    float GetFloat(int id) const;
    float GetFloat(std::string_view propertyName) const { return GetFloat(PropertyToID(propertyName)); }
    bool HasFloat(int id) const;
    void SetColor(int id, Color value);
    void SetColor(std::string_view propertyName, Color value) { SetColor(PropertyToID(propertyName), value); }
    Color GetColor(int id) const;
    Color GetColor(std::string_view propertyName) const { return GetColor(PropertyToID(propertyName)); }

    void EnableKeyword(int id);
    void EnableKeyword(std::string_view keyword) { EnableKeyword(PropertyToID(keyword)); }
    void DisableKeyword(int id);
    void DisableKeyword(std::string_view keyword) { DisableKeyword(PropertyToID(keyword)); }
    bool IsKeywordEnabled(int id) const;
    bool IsKeywordEnabled(std::string_view keyword) const { return IsKeywordEnabled(PropertyToID(keyword)); }

    // The alpha factor of the fade convention above (1 when the keyword is off).
    float FadeFactor() const;

private:
    // Pooled: a keyword or property set by a hit while hazards run.
    PooledVector<std::pair<int, float>> _floats;
    PooledVector<std::pair<int, Color>> _colors;
    PooledVector<int> _keywords;
};

// A material field in data: a name (the shared material of that name), or an object
// {"name": optional, "color": colour, "floats": {"_FadeAmount": 0}, "keywords": ["FADE_ON"]}
// whose values are applied to the shared material of that name, or to a fresh one without a name.
template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static bool Read(const Json& j, std::shared_ptr<Material>& out, LoadContext& ctx);
    // A copy of a template gets a fresh material where the data made one without a name, as a
    // build from the data does; a named one is shared.
    static void Copy(const std::shared_ptr<Material>& from, std::shared_ptr<Material>& to,
                     const CopyTargets&);
};

}  // namespace engine
