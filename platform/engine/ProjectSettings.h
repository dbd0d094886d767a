// Tags, layer names, the layer collision matrix and the physics timing, read from
// assets/settings/project.json. Layer and LayerMask are the field types data uses to name layers.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

class ProjectSettings {
public:
    static constexpr int LAYER_COUNT = 32;
    static ProjectSettings& Get();

    // Replaces the settings with the file's; on failure logs why and keeps the defaults.
    bool Load(const std::string& path);
    void ResetToDefaults();

    int NameToLayer(const std::string& name) const;  // -1 when unknown
    const std::string& LayerToName(int layer) const;
    bool HasTag(const std::string& tag) const;
    bool LayersCollide(int a, int b) const { return (collisionMatrix[a & 31] >> (b & 31)) & 1u; }
    void SetLayersCollide(int a, int b, bool collide);

    std::vector<std::string> tags;
    std::array<std::string, LAYER_COUNT> layers;
    std::array<uint32_t, LAYER_COUNT> collisionMatrix{};
    float fixedTimestep = 0.02f;
    int maxFixedStepsPerFrame = 5;
    Vector2 gravity{0, -9.81f};
};

// A layer index that data names by layer name.
struct Layer {
    int value = 0;
    constexpr Layer() = default;
    constexpr Layer(int v) : value(v) {}  // NOLINT
    constexpr operator int() const { return value; }  // NOLINT
};

struct LayerMask {
    uint32_t value = 0;
    constexpr LayerMask() = default;
    constexpr LayerMask(uint32_t v) : value(v) {}  // NOLINT
    constexpr operator uint32_t() const { return value; }  // NOLINT
    constexpr bool Contains(int layer) const { return (value >> (layer & 31)) & 1u; }

    static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
    static int NameToLayer(const std::string& name) { return ProjectSettings::Get().NameToLayer(name); }
    static const std::string& LayerToName(int layer) { return ProjectSettings::Get().LayerToName(layer); }
    static LayerMask GetMask(std::initializer_list<const char*> names);
    // Every layer but "Ignore Raycast": what queries use when no mask is given.
    static LayerMask DefaultRaycastLayers();
};

}  // namespace engine
