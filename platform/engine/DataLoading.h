// Object trees from data: templates and scene files are built as detached object bundles, every
// problem collected with file, object path, component and field. Resources and the scene loader
// build on these.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"

namespace engine {

// The tree of one template's root object, validated (OnValidate run); nullopt on errors, which are
// logged when `logErrors` is set.
std::optional<ObjectBundle> BuildTemplateTree(const Json& root, const std::string& file, bool logErrors);

// A template's tree built once from its data and kept as a prototype, which is never validated,
// awoken or put in the world, with what the data set on each object and component. A copy is made
// from it through the reflection layer: the same objects, values and references (into the copy) as
// a build from the data, without reading the data, looking up a name or touching a file again.
class PreparedTemplate {
public:
    // Builds and checks the tree of the root object; null on errors, logged as a build logs them.
    static std::unique_ptr<PreparedTemplate> Prepare(const Json& root, const std::string& file);
    // A detached copy, validated (OnValidate run) as a build from the data is.
    ObjectBundle Copy() const;
    // The prototype, pre-order from the root: for checks, never to be changed.
    const ObjectBundle& prototype() const { return _prototype; }

private:
    friend struct DataBuilder;
    using Create = std::function<std::unique_ptr<Component>()>;
    using CopyFn = std::function<void(const Component&, Component&, const CopyTargets&)>;
    // The fields the data set on one component (or a rect transform): a run of `_fields`.
    struct FieldRun {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    struct ObjectStep {
        std::uint32_t parent = 0;  // an index of an earlier object; the root's is its own
        Create rect;               // set for a rect transform
        FieldRun rectFields;
        std::uint32_t firstComponent = 0;  // a run of `_components`: the object's data components
        std::uint32_t componentCount = 0;
    };
    struct ComponentStep {
        Create create;
        FieldRun fields;
        signed char enabled = -1;  // as set by the data, -1 when it is not
    };
    // Where each object and component of the prototype stands, by address, for references.
    struct Place {
        const Object* original;
        std::uint32_t object;
        std::int32_t component;  // in the object's components (the transform is 0); -1: the object
    };
    struct CopyInProgress;
    static Object* Find(const void* context, const Object* original);

    ObjectBundle _prototype;
    std::vector<ObjectStep> _objects;
    std::vector<ComponentStep> _components;
    std::vector<CopyFn> _fields;
    std::vector<Place> _places;
};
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
