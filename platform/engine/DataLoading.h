// Object trees from data: templates and scene files are built as detached object bundles, every
// problem collected with file, object path, component and field. Resources and the scene loader
// build on these.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"

namespace engine {

// The tree of one template's root object, validated (OnValidate run); nullopt on errors, which are
// logged when `logErrors` is set.
std::optional<ObjectBundle> BuildTemplateTree(const Json& root, const std::string& file, bool logErrors);
// Every error of a template document ({"name": ..., "root": OBJECT}), nothing logged; empty when
// it loads.
std::vector<std::string> CheckTemplateJson(const Json& doc, const std::string& file);
// The parsed file; nullopt with `error` naming the file and the problem.
std::optional<Json> ReadJsonFile(const std::string& file, std::string& error);

class SceneFiles {
public:
    static std::string FilePath(const std::string& name);
    // Builds every root object of the scene, detached; nullopt (with the reasons logged) on error.
    static std::optional<std::vector<ObjectBundle>> Build(const std::string& name);
    static std::optional<std::vector<ObjectBundle>> BuildJson(const Json& scene, const std::string& file);
};

}  // namespace engine
