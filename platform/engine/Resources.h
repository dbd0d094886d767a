// Templates from data: Resources::Load reads assets/resources/PATH.json once, checks it completely
// and caches it; Instantiate copies a template into the world. Scene files (assets/scenes/NAME.json)
// are built by SceneFiles (DataLoading.h).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/DataLoading.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"

namespace engine {

// A loaded template keeps its tree prepared (PreparedTemplate), not its data: copies are made from
// that, so shots and drops made while hazards run read no data and no file.
class Template {
public:
    Template(std::string path, std::string file, std::unique_ptr<PreparedTemplate> prepared)
        : _path(std::move(path)), _file(std::move(file)), _prepared(std::move(prepared)) {}
    const std::string& path() const { return _path; }
    const std::string& file() const { return _file; }
    const std::string& name() const { return _name; }
    const PreparedTemplate& prepared() const { return *_prepared; }

    // A detached copy, validated, not yet in the world.
    ObjectBundle Build() const { return _prepared->Copy(); }

private:
    friend class Resources;
    std::string _path, _file, _name;
    std::unique_ptr<PreparedTemplate> _prepared;
};

// A field naming a template by resource path: {"template": "gamefx/IW_desvfx"}.
class TemplateRef {
public:
    TemplateRef() = default;
    explicit TemplateRef(std::string path) : _path(std::move(path)) {}
    const std::string& path() const { return _path; }
    bool IsSet() const { return !_path.empty(); }
    // Loads on first use; null (and logged) when the template cannot be loaded.
    std::shared_ptr<const Template> Get() const;
    GameObject* Instantiate(Transform* parent = nullptr) const;
    GameObject* Instantiate(Vector3 position, Vector3 euler = {}, Transform* parent = nullptr) const;

private:
    friend struct FieldCodec<TemplateRef>;
    std::string _path;
    mutable std::shared_ptr<const Template> _cached;
};

template <>
struct FieldCodec<TemplateRef> {
    static bool Read(const Json& j, TemplateRef& out, LoadContext& ctx);
};

class Resources {
public:
    static std::shared_ptr<const Template> Load(const std::string& path);
    static bool Exists(const std::string& path);
    static std::string FilePath(const std::string& path);
    static void ClearCache();
    // Parses and checks a template from any file (the --level-file option, tools, tests).
    static std::shared_ptr<const Template> LoadFile(const std::string& file, const std::string& path = "");
    // Parses and checks a template held in memory.
    static std::shared_ptr<const Template> FromJson(const Json& json, const std::string& label);

private:
    static inline std::unordered_map<std::string, std::shared_ptr<const Template>> s_cache;
};

}  // namespace engine
