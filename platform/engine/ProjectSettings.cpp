/*
 * Holds the process-wide tags, layers, collision matrix and physics timing, and answers lookups
 * against them. Get builds one shared instance with the defaults in place, so the built-in names
 * resolve before a file is loaded. Load fills a separate copy and replaces the live settings only
 * once the whole file has passed its checks. Layer masks look names up in that same instance, so a
 * mask made before Load keeps the bits it got then.
 */
#include "platform/engine/ProjectSettings.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"

namespace engine {

ProjectSettings& ProjectSettings::Get() {
    static ProjectSettings settings = [] {
        ProjectSettings s;
        s.ResetToDefaults();
        return s;
    }();
    return settings;
}

void ProjectSettings::ResetToDefaults() {
    tags = {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"};
    // Blanked first, so names from an earlier load do not linger in the slots skipped below, such
    // as 3.
    layers = {};
    layers[0] = "Default";
    layers[1] = "TransparentFX";
    layers[2] = "Ignore Raycast";
    layers[4] = "Water";
    layers[5] = "UI";
    collisionMatrix.fill(0xFFFFFFFFu);
    fixedTimestep = 0.02f;
    maxFixedStepsPerFrame = 5;
    gravity = {0, -9.81f};
}

bool ProjectSettings::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Log::Errorf("{}: project settings not found; using defaults", path);
        return false;
    }
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // tested next.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Errorf("{}: project settings are not a JSON object; using defaults", path);
        return false;
    }
    ProjectSettings next;
    next.ResetToDefaults();
    try {
        if (j.contains("tags")) {
            for (auto& t : j.at("tags")) {
                std::string tag = t.get<std::string>();
                // File tags add to the built-in ones; a repeated tag is dropped.
                if (!next.HasTag(tag)) next.tags.push_back(tag);
            }
        }
        // Names go in by position and slots past the end of the list keep their default name. This
        // comes before "ignoreCollisions", which looks its names up in the result.
        if (j.contains("layers")) {
            const auto& l = j.at("layers");
            if (!l.is_array() || l.size() > LAYER_COUNT)
                throw std::runtime_error("'layers' must list at most 32 names");
            for (size_t i = 0; i < l.size(); ++i) next.layers[i] = l[i].get<std::string>();
        }
        if (j.contains("ignoreCollisions")) {
            for (auto& pair : j.at("ignoreCollisions")) {
                int a = next.NameToLayer(pair.at(0).get<std::string>());
                int b = next.NameToLayer(pair.at(1).get<std::string>());
                if (a < 0 || b < 0)
                    throw std::runtime_error("'ignoreCollisions' names an unknown layer: " + pair.dump());
                next.SetLayersCollide(a, b, false);
            }
        }
        // Numbers are read wide and checked before they narrow: one past a float's range would be
        // undefined to convert, and the frame loop divides time by the step.
        const auto finiteFloat = [](double v) {
            return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max();
        };
        const double step = j.value("fixedTimestep", static_cast<double>(next.fixedTimestep));
        if (!finiteFloat(step) || step <= 0)
            throw std::runtime_error("'fixedTimestep' must be a positive number");
        next.fixedTimestep = static_cast<float>(step);
        next.maxFixedStepsPerFrame = j.value("maxFixedStepsPerFrame", next.maxFixedStepsPerFrame);
        if (j.contains("gravity")) {
            const double x = j["gravity"].at(0).get<double>(), y = j["gravity"].at(1).get<double>();
            if (!finiteFloat(x) || !finiteFloat(y)) throw std::runtime_error("'gravity' must be two numbers");
            next.gravity = {static_cast<float>(x), static_cast<float>(y)};
        }
        if (next.maxFixedStepsPerFrame < 1)
            throw std::runtime_error("'maxFixedStepsPerFrame' must be at least 1");
    } catch (const std::exception& e) {
        Log::Errorf("{}: {}; using defaults", path, e.what());
        return false;
    }
    *this = std::move(next);
    return true;
}

int ProjectSettings::NameToLayer(const std::string& name) const {
    // Unnamed slots hold empty strings, so without this an empty name would match the first of
    // them.
    if (name.empty()) return -1;
    for (int i = 0; i < LAYER_COUNT; ++i)
        if (layers[i] == name) return i;
    return -1;
}

const std::string& ProjectSettings::LayerToName(int layer) const {
    static const std::string empty;
    return layer >= 0 && layer < LAYER_COUNT ? layers[layer] : empty;
}

bool ProjectSettings::HasTag(const std::string& tag) const {
    for (auto& t : tags)
        if (t == tag) return true;
    return false;
}

// Both rows change together, which keeps the matrix symmetric whichever way a pair is asked for:
// (4, 5, false) clears bit 5 of row 4 and bit 4 of row 5. Unlike LayersCollide, this does not wrap
// its arguments, so both must be 0 to 31.
void ProjectSettings::SetLayersCollide(int a, int b, bool collide) {
    if (collide) {
        collisionMatrix[a] |= 1u << b;
        collisionMatrix[b] |= 1u << a;
    } else {
        collisionMatrix[a] &= ~(1u << b);
        collisionMatrix[b] &= ~(1u << a);
    }
}

// Unknown names are skipped without a message. With the default layers, {"Default", "UI"} gives 1
// | 32 = 33.
LayerMask LayerMask::GetMask(std::initializer_list<const char*> names) {
    uint32_t mask = 0;
    for (const char* n : names) {
        int l = NameToLayer(n);
        if (l >= 0) mask |= 1u << l;
    }
    return LayerMask(mask);
}

// With the default layers the name is at 2, giving 0xFFFFFFFB; if no layer has it, every bit stays
// set.
LayerMask LayerMask::DefaultRaycastLayers() {
    int ignore = NameToLayer("Ignore Raycast");
    return LayerMask(ignore >= 0 ? ~(1u << ignore) : 0xFFFFFFFFu);
}

}  // namespace engine
