// Building object trees from scene and template files: every object key, component and field is
// checked, every problem is collected with file, object, component and field, and references are
// resolved once the whole tree exists. Scene files are built here too.
#include "platform/engine/DataLoading.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/engine/Log.h"

namespace engine {

namespace {

// Further errors are counted in one closing line instead of being printed: with 23 errors,
// LogErrors writes the first 20 and then "3 more errors".
constexpr size_t MAX_LOGGED_ERRORS = 20;
// Objects nested inside one another, counted from a file's root object. Files read from text are
// already held to MAX_JSON_DEPTH; this bounds the builder's recursion for trees made in memory too.
constexpr int MAX_OBJECT_DEPTH = static_cast<int>(MAX_JSON_DEPTH / 2);

bool IsObjectKey(const std::string& k) {
    static const char* keys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                 "components", "children", "rect"};
    for (const char* key : keys)
        if (k == key) return true;
    return false;
}

// `used` and `enabledSet`, when given, receive the fields the data set and its enabled flag (1 or 0).
bool ReadComponentFields(const TypeInfo& type, Component& c, const Json& j, LoadContext& ctx,
                         bool isTransform, std::vector<const FieldInfo*>* used = nullptr,
                         signed char* enabledSet = nullptr) {
    // Problems do not stop the loop: a bad field is reported and reading goes on to the next key,
    // so one load shows the component's faults together. The caller gets false if at least one key
    // failed. For a rect transform `isTransform` is true, so "type" and "enabled" get no special
    // treatment and must be registered fields to be accepted.
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (!isTransform && key == "type") continue;
        ctx.field = key;
        if (key == "enabled" && !isTransform) {
            bool enabled = true;
            if (!ReadField(it.value(), enabled, ctx)) {
                ok = false;
                continue;
            }
            // The cast below is valid only for a Behaviour, and this check guards it. Copy relies
            // on it too: an enabled flag noted in a plan can only belong to a component that
            // passed here.
            if (!c.IsBehaviour()) {
                ctx.Fail("this component cannot be disabled");
                ok = false;
                continue;
            }
            static_cast<Behaviour&>(c).SetEnabled(enabled);
            if (enabledSet) *enabledSet = enabled ? 1 : 0;
            continue;
        }
        const FieldInfo* f = type.FindField(key);
        if (!f) {
            std::string known;
            for (auto& fi : type.fields) known += (known.empty() ? "" : ", ") + fi.name;
            ctx.Fail("unknown field (known: " + (known.empty() ? std::string("none") : known) + ")");
            ok = false;
            continue;
        }
        // The read stands on the left of `&&` so that it runs even when an earlier field has
        // failed; the other way round, its errors would go unreported.
        ok = f->read(c, it.value(), ctx) && ok;
        if (used) used->push_back(f);
    }
    ctx.field.clear();
    return ok;
}

}  // namespace

// Holds no state of its own. It is a struct so that PreparedTemplate can name it as a friend:
// building, indexing and copying all work on that class's private lists.
struct DataBuilder {
    // `path` holds the parent's path on entry and on return; the object's own is built in it. With
    // a `plan`, what the data sets is noted in it as the tree is built.
    static bool BuildObject(const Json& j, LoadContext& ctx, ObjectBundle& bundle, Transform* parent,
                            std::string& path, PreparedTemplate* plan = nullptr, int depth = 0);
    // What the data set, as `plan` holds it, onto a new object or component.
    static PreparedTemplate::FieldRun NoteFields(PreparedTemplate& plan,
                                                 const std::vector<const FieldInfo*>& used);
    // The places of the prototype's objects and components, and each object's parent.
    static void IndexPrototype(PreparedTemplate& plan);
    static ObjectBundle Copy(const PreparedTemplate& plan);
};

// Builds one object in a fixed order: transform, GameObject, plain values, parent link,
// components, then children by recursion. A parent therefore enters `bundle` before its children,
// and the root comes first. Bad values are reported and skipped over, but a value that is no JSON
// object, excessive depth, a name that is not text or an unregistered rect type returns before
// anything is added to the bundle or the plan.
bool DataBuilder::BuildObject(const Json& j, LoadContext& ctx, ObjectBundle& bundle, Transform* parent,
                              std::string& path, PreparedTemplate* plan, int depth) {
    // An alias, not a copy: it reads as the parent's path only until the object's own name is
    // appended to `path` further down.
    const std::string& parentPath = path;
    if (!j.is_object()) {
        ctx.objectPath = parentPath;
        ctx.component.clear();
        ctx.field.clear();
        ctx.Fail("an object must be a JSON object, got " + JsonExcerpt(j));
        return false;
    }
    if (depth >= MAX_OBJECT_DEPTH) {
        ctx.objectPath = parentPath;
        ctx.component.clear();
        ctx.field = "children";
        ctx.Fail(fmt::format("objects are nested deeper than {} levels", MAX_OBJECT_DEPTH));
        ctx.field.clear();
        return false;
    }
    static const std::string s_defaultName = "GameObject";
    const std::string* namePtr = &s_defaultName;
    if (j.contains("name")) {
        if (!j["name"].is_string()) {
            ctx.Fail("an object's name must be a text");
            return false;
        }
        namePtr = &j["name"].get_ref<const std::string&>();
    }
    const std::string& name = *namePtr;
    // The path grows in the caller's buffer and is cut back on the way out.
    struct CutBack {
        // Restores the length found on entry at each return after this point, early ones included.
        // With "Tank" on entry and the name "Gun", the path becomes "Tank/Gun" while this object
        // is built and is cut back to four characters, ready for the next sibling.
        std::string& path;
        size_t size;
        ~CutBack() { path.resize(size); }
    } cutBack{path, path.size()};
    if (!path.empty()) path += '/';
    path += name;
    ctx.objectPath = path;
    ctx.component.clear();
    ctx.field.clear();
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!IsObjectKey(it.key())) {
            ctx.field = it.key();
            ctx.Fail("unknown object key");
            ctx.field.clear();
            ok = false;
        }
    }

    std::vector<const FieldInfo*> used;
    std::vector<const FieldInfo*>* noteUsed = plan ? &used : nullptr;
    PreparedTemplate::Create rectCreate;
    std::unique_ptr<Transform> transform;
    // The kind of transform has to be settled first, because the GameObject takes ownership of its
    // transform when it is constructed. The cast from Component relies on the type registered as
    // "RectTransform" really deriving from Transform.
    if (j.contains("rect")) {
        const TypeInfo* rectType = TypeRegistry::Get().Find("RectTransform");
        if (!rectType || !rectType->create) {
            ctx.Fail("'rect' needs the UI module, which is not registered");
            return false;
        }
        std::unique_ptr<Component> c = rectType->create();
        transform.reset(static_cast<Transform*>(c.release()));
        ctx.component = "RectTransform";
        if (!j["rect"].is_object()) {
            ctx.Fail("'rect' must be an object of rect transform fields");
            ok = false;
        } else {
            ok = ReadComponentFields(*rectType, *transform, j["rect"], ctx, true, noteUsed) && ok;
        }
        rectCreate = rectType->create;
        ctx.component.clear();
    } else {
        transform = std::make_unique<Transform>();
    }
    Transform* t = transform.get();
    auto object = std::make_unique<GameObject>(name, std::move(transform));
    GameObject* go = object.get();

    if (j.contains("tag")) {
        ctx.field = "tag";
        std::string tag;
        if (ReadField(j["tag"], tag, ctx)) {
            // A tag must be known to the project settings as well as being text; an unknown one is
            // reported and the object keeps its default tag.
            if (ProjectSettings::Get().HasTag(tag)) {
                go->tag = tag;
            } else {
                ctx.Fail("unknown tag \"" + tag + "\" (add it to the project settings)");
                ok = false;
            }
        } else {
            ok = false;
        }
    }
    if (j.contains("layer")) {
        ctx.field = "layer";
        Layer layer;
        if (ReadField(j["layer"], layer, ctx)) go->_layer = layer;
        else ok = false;
    }
    if (j.contains("active")) {
        ctx.field = "active";
        bool active = true;
        if (ReadField(j["active"], active, ctx)) go->_activeSelf = active;
        else ok = false;
    }
    if (j.contains("position")) {
        ctx.field = "position";
        Vector3 p;
        if (ReadField(j["position"], p, ctx)) t->_localPosition = p;
        else ok = false;
    }
    if (j.contains("rotation")) {
        ctx.field = "rotation";
        const Json& r = j["rotation"];
        // A plain number turns the object about z only: 90 gives the angles (0, 0, 90). Other
        // forms are read as a full vector.
        if (r.is_number()) {
            float z = 0;
            if (ReadField(r, z, ctx))
                t->_localEuler = Vector3(0, 0, z);
            else
                ok = false;
        } else {
            Vector3 e;
            if (ReadField(r, e, ctx)) t->_localEuler = e;
            else ok = false;
        }
    }
    if (j.contains("scale")) {
        ctx.field = "scale";
        const Json& s = j["scale"];
        Vector3 v(1, 1, 1);
        float uniform = 1;
        // A plain number scales x and y and leaves z at 1, so 2 gives (2, 2, 1). A pair such as
        // [2, 3] gives (2, 3, 1): z is set to 1 afterwards, whatever the vector reader made of the
        // missing value.
        if (s.is_number()) {
            if (ReadField(s, uniform, ctx))
                v = Vector3(uniform, uniform, 1);
            else
                ok = false;
        } else if (ReadField(s, v, ctx)) {
            if (s.size() == 2) v.z = 1;
        } else {
            ok = false;
        }
        t->_localScale = v;
    }
    ctx.field.clear();
    // Both directions of the link are raw pointers; ownership lies with the bundle, which receives
    // the object just below. Moving the unique_ptr there does not move the object itself, so `t`
    // and `go` stay valid.
    if (parent) {
        t->_parent = parent;
        parent->_children.push_back(t);
    }
    // The parent's own flag is already final, since a parent is built before its children. An
    // object that is active itself but sits under an inactive parent comes out inactive in the
    // hierarchy.
    go->_activeInHierarchy = go->_activeSelf && (!parent || parent->gameObject()->activeInHierarchy());
    bundle.objects.push_back(std::move(object));
    // One step is added for each object put in the bundle, so index i means the same object in
    // both lists. Copy and IndexPrototype depend on that match.
    const std::size_t step = plan ? plan->_objects.size() : 0;
    if (plan) {
        PreparedTemplate::ObjectStep& s = plan->_objects.emplace_back();
        s.rect = std::move(rectCreate);
        // At this point `used` holds the rect transform's fields, or nothing for a plain
        // transform, which gives a run of length zero.
        s.rectFields = NoteFields(*plan, used);
        s.firstComponent = static_cast<std::uint32_t>(plan->_components.size());
    }

    if (j.contains("components")) {
        const Json& list = j["components"];
        if (!list.is_array()) {
            ctx.Fail("'components' must be a list");
            ok = false;
        } else {
            for (const Json& cj : list) {
                ctx.objectPath = path;
                ctx.component.clear();
                ctx.field.clear();
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                    ctx.Fail("a component must be an object with a \"type\", got " + JsonExcerpt(cj));
                    ok = false;
                    continue;
                }
                const std::string& typeName = cj["type"].get_ref<const std::string&>();
                ctx.component = typeName;
                const TypeInfo* type = TypeRegistry::Get().Find(typeName);
                if (!type) {
                    ctx.Fail("unknown component type");
                    ok = false;
                    continue;
                }
                if (!type->create || type->isTransform) {
                    ctx.Fail("this type cannot be added from data");
                    ok = false;
                    continue;
                }
                // From here on the component is attached and noted even if some of its fields
                // fail, while the rejected entries above are neither. That keeps the plan's
                // components in the same order and number as those on the object.
                std::unique_ptr<Component> c = type->create();
                used.clear();
                // Three states: -1 when the data says nothing about the flag, otherwise 0 or 1. A
                // copy leaves the flag alone for -1.
                signed char enabled = -1;
                ok = ReadComponentFields(*type, *c, cj, ctx, false, noteUsed, &enabled) && ok;
                go->AttachComponent(std::move(c));
                if (plan) plan->_components.push_back({type->create, NoteFields(*plan, used), enabled});
            }
        }
    }
    ctx.component.clear();
    // The count must be taken before the children are built, because they append to the same list.
    // A root with two components and a child with one give the runs (first 0, count 2) and (first
    // 2, count 1).
    if (plan)
        plan->_objects[step].componentCount =
            static_cast<std::uint32_t>(plan->_components.size()) - plan->_objects[step].firstComponent;
    if (j.contains("children")) {
        const Json& children = j["children"];
        if (!children.is_array()) {
            ctx.Fail("'children' must be a list");
            ok = false;
        } else {
            for (const Json& child : children) {
                // The recursive call comes before `&& ok`, so later children are still built and
                // checked after a failure. Afterwards the object path is set back to this object,
                // since the child left its own there.
                ok = BuildObject(child, ctx, bundle, t, path, plan, depth + 1) && ok;
                ctx.objectPath = path;
            }
        }
    }
    return ok;
}

namespace {

// Paths are tried below the root first, so a child that shares the root's name wins over the root.
// For a root "Tank", "Turret" and "Tank/Turret" both reach the child "Turret", provided "Tank" has
// no child called "Tank" with its own "Turret"; "", "." and normally "Tank" give the root.
GameObject* FindUnder(GameObject* root, std::string_view path) {
    if (path.empty() || path == ".") return root;
    if (Transform* t = root->transform()->Find(path)) return t->gameObject();
    // A path may also start with the root's own name.
    if (path == root->name) return root;
    const std::string_view name = root->name;
    if (path.size() > name.size() && path.substr(0, name.size()) == name && path[name.size()] == '/')
        if (Transform* t = root->transform()->Find(path.substr(name.size() + 1))) return t->gameObject();
    return nullptr;
}

bool Finish(LoadContext& ctx) { return ctx.RunDeferred(); }

// The tree of a template's root object, its references resolved from that root; false with the
// errors in `ctx`.
bool BuildTree(const Json& root, LoadContext& ctx, ObjectBundle& bundle, PreparedTemplate* plan = nullptr) {
    // The object path is built in the context's own string.
    DataBuilder::BuildObject(root, ctx, bundle, nullptr, ctx.objectPath, plan);
    // BuildObject's result is not used: the verdict comes from RunDeferred, which is called after
    // a failed build as well. If the root itself could not be built there is no object to search,
    // and the resolver answers null to every path.
    GameObject* rootObject = bundle.root();
    ctx.resolve = [rootObject](std::string_view path) {
        return rootObject ? FindUnder(rootObject, path) : nullptr;
    };
    return Finish(ctx);
}

void LogErrors(const LoadContext& ctx) {
    for (size_t i = 0; i < ctx.errors.size() && i < MAX_LOGGED_ERRORS; ++i) Log::Error(ctx.errors[i]);
    if (ctx.errors.size() > MAX_LOGGED_ERRORS)
        Log::Errorf("{}: {} more errors", ctx.file, ctx.errors.size() - MAX_LOGGED_ERRORS);
}

// Callers run this only after the references are in place, so OnValidate sees a complete tree.
void RunValidate(ObjectBundle& bundle) {
    for (auto& o : bundle.objects)
        for (auto& c : o->components()) c->OnValidate();
}

}  // namespace

std::optional<Json> ReadJsonFile(const std::string& file, std::string& error) {
    std::error_code ec;
    // The error_code forms report a failure through `ec` instead of throwing. A directory gives
    // "not a file", a missing path "no such file".
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = file + (std::filesystem::exists(file, ec) ? ": not a file" : ": no such file");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    // An empty file is not a read error here: inserting nothing sets the fail bit of `ss`, not of
    // `in`, so the empty text goes on to the parser.
    if (in) ss << in.rdbuf();
    if (!in || in.bad()) {
        error = file + ": cannot be read (" + std::strerror(errno) + ")";
        return std::nullopt;
    }
    std::string problem;
    auto doc = ParseJsonText(ss.str(), problem);
    if (!doc) error = file + ": " + problem;
    return doc;
}

std::optional<ObjectBundle> BuildTemplateTree(const Json& root, const std::string& file, bool logErrors) {
    LoadContext ctx;
    ctx.file = file;
    ObjectBundle bundle;
    if (!BuildTree(root, ctx, bundle)) {
        if (logErrors) LogErrors(ctx);
        return std::nullopt;
    }
    RunValidate(bundle);
    return bundle;
}

// Appends the copy functions of the fields in `used` and returns where they landed. With five
// functions already stored and two fields used, the run is first 5, count 2. Keeping the functions
// themselves spares Copy a search by field name.
PreparedTemplate::FieldRun DataBuilder::NoteFields(PreparedTemplate& plan,
                                                   const std::vector<const FieldInfo*>& used) {
    PreparedTemplate::FieldRun run{static_cast<std::uint32_t>(plan._fields.size()),
                                   static_cast<std::uint32_t>(used.size())};
    for (const FieldInfo* f : used) plan._fields.push_back(f->copy);
    return run;
}

// Must run once the prototype is complete, as the places are sorted a single time and then
// searched by address. The objects live on the heap, so those addresses hold for as long as the
// plan keeps the prototype.
void DataBuilder::IndexPrototype(PreparedTemplate& plan) {
    const auto& objects = plan._prototype.objects;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const auto index = static_cast<std::uint32_t>(i);
        plan._places.push_back({objects[i].get(), index, -1});
        const auto& components = objects[i]->components();
        for (std::size_t k = 0; k < components.size(); ++k)
            plan._places.push_back({components[k].get(), index, static_cast<std::int32_t>(k)});
    }
    std::sort(plan._places.begin(), plan._places.end(), [](const auto& a, const auto& b) {
        // std::less gives a total order over pointers to unrelated objects, which the plain `<`
        // operator does not promise. The searches below and in Find must use the same order.
        return std::less<const Object*>()(a.original, b.original);
    });
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Transform* parent = objects[i]->transform()->parent();
        // Naming itself as parent marks a root. For the others the search needs no check for a
        // miss, because a parent belongs to the same tree and so has a place.
        plan._objects[i].parent = static_cast<std::uint32_t>(i);
        if (!parent) continue;
        const Object* key = parent->gameObject();
        const auto it = std::lower_bound(
            plan._places.begin(), plan._places.end(), key,
            [](const auto& p, const Object* k) { return std::less<const Object*>()(p.original, k); });
        plan._objects[i].parent = it->object;
    }
}

// What Find needs to turn an original into its counterpart. It travels as an untyped pointer
// through CopyTargets and points at locals of the running Copy, so it is valid only during that
// call.
struct PreparedTemplate::CopyInProgress {
    const std::vector<Place>* places;
    const ObjectBundle* copy;
};

Object* PreparedTemplate::Find(const void* context, const Object* original) {
    const auto& c = *static_cast<const CopyInProgress*>(context);
    const auto it = std::lower_bound(
        c.places->begin(), c.places->end(), original,
        [](const Place& p, const Object* k) { return std::less<const Object*>()(p.original, k); });
    // lower_bound gives the first place not below the address, which may be another object's. The
    // comparison rejects that, so something outside the prototype yields null.
    if (it == c.places->end() || it->original != original) return nullptr;
    GameObject* object = c.copy->objects[it->object].get();
    if (it->component < 0) return object;
    return object->components()[static_cast<std::size_t>(it->component)].get();
}

// Repeats a build from the plan in two passes. Values common to all objects come straight from the
// prototype; component fields are copied only where the data set them, and the rest keep what the
// new component's constructor gave them. The plan is only read, so it can serve many copies.
ObjectBundle DataBuilder::Copy(const PreparedTemplate& plan) {
    const auto& originals = plan._prototype.objects;
    ObjectBundle bundle;
    bundle.objects.reserve(originals.size());
    // The objects and their components first, in the order a build makes them; the fields after,
    // when every object a reference may name is there.
    for (std::size_t i = 0; i < originals.size(); ++i) {
        const PreparedTemplate::ObjectStep& step = plan._objects[i];
        const GameObject& original = *originals[i];
        const Transform& from = *original._transform;
        std::unique_ptr<Transform> transform;
        if (step.rect)
            transform.reset(static_cast<Transform*>(step.rect().release()));
        else
            transform = std::make_unique<Transform>();
        Transform* t = transform.get();
        auto object = std::make_unique<GameObject>(original.name, std::move(transform));
        GameObject* go = object.get();
        go->tag = original.tag;
        go->_layer = original._layer;
        go->_activeSelf = original._activeSelf;
        t->_localPosition = from._localPosition;
        t->_localEuler = from._localEuler;
        t->_localScale = from._localScale;
        // Pre-order guarantees that the parent has a lower index, so its copy is already in the
        // bundle.
        if (step.parent != i) {
            Transform* parent = bundle.objects[step.parent]->_transform;
            t->_parent = parent;
            parent->_children.push_back(t);
        }
        go->_activeInHierarchy =
            go->_activeSelf && (!t->_parent || t->_parent->gameObject()->activeInHierarchy());
        for (std::uint32_t k = 0; k < step.componentCount; ++k)
            go->AttachComponent(plan._components[step.firstComponent + k].create());
        bundle.objects.push_back(std::move(object));
    }
    const PreparedTemplate::CopyInProgress inProgress{&plan._places, &bundle};
    const CopyTargets targets(&PreparedTemplate::Find, &inProgress);
    auto copyFields = [&plan, &targets](PreparedTemplate::FieldRun run, const Component& from,
                                        Component& to) {
        for (std::uint32_t f = run.first; f < run.first + run.count; ++f) plan._fields[f](from, to, targets);
    };
    for (std::size_t i = 0; i < originals.size(); ++i) {
        const PreparedTemplate::ObjectStep& step = plan._objects[i];
        const auto& from = originals[i]->components();
        const auto& to = bundle.objects[i]->components();
        // Component 0 is the transform, so the data components start at 1: step component k is
        // found at k + 1 in both lists. For a plain transform the run is empty and nothing is
        // copied.
        copyFields(step.rectFields, *from[0], *to[0]);
        for (std::uint32_t k = 0; k < step.componentCount; ++k) {
            const PreparedTemplate::ComponentStep& c = plan._components[step.firstComponent + k];
            copyFields(c.fields, *from[k + 1], *to[k + 1]);
            if (c.enabled >= 0) static_cast<Behaviour&>(*to[k + 1]).SetEnabled(c.enabled == 1);
        }
    }
    RunValidate(bundle);
    return bundle;
}

std::unique_ptr<PreparedTemplate> PreparedTemplate::Prepare(const Json& root, const std::string& file) {
    auto plan = std::make_unique<PreparedTemplate>();
    LoadContext ctx;
    ctx.file = file;
    if (!BuildTree(root, ctx, plan->_prototype, plan.get())) {
        LogErrors(ctx);
        return nullptr;
    }
    // Indexing waits for the references as well as the tree: a failed template returns above and
    // its partly filled plan is dropped.
    DataBuilder::IndexPrototype(*plan);
    return plan;
}

ObjectBundle PreparedTemplate::Copy() const {
    return DataBuilder::Copy(*this);
}

std::string SceneFiles::FilePath(const std::string& name) {
    return Engine::Current().AssetsDir() + "/scenes/" + name + ".json";
}

std::optional<std::vector<ObjectBundle>> SceneFiles::Build(const std::string& name) {
    // The name becomes part of a file path, so empty names and those with '/' or ".." are refused
    // before the path is put together: "level1" passes, "a/b" does not.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
        Log::Errorf("No scene named \"{}\"", name);
        return std::nullopt;
    }
    const std::string file = FilePath(name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::Errorf("No scene named \"{}\" ({} does not exist)", name, file);
        return std::nullopt;
    }
    std::string error;
    auto doc = ReadJsonFile(file, error);
    if (!doc) {
        Log::Error(error);
        return std::nullopt;
    }
    return BuildJson(*doc, file);
}

std::optional<std::vector<ObjectBundle>> SceneFiles::BuildJson(const Json& doc, const std::string& file) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        Log::Errorf("{}: a scene is {{\"name\": ..., \"objects\": [OBJECT...]}}", file);
        return std::nullopt;
    }
    // One context serves all root objects, so their errors are gathered in one list and references
    // can reach from one root's tree into another's.
    LoadContext ctx;
    ctx.file = file;
    std::vector<ObjectBundle> bundles;
    for (const Json& o : doc["objects"]) {
        ObjectBundle b;
        std::string path;
        DataBuilder::BuildObject(o, ctx, b, nullptr, path);
        // A root that failed early leaves an empty bundle. Dropping it lets the resolver below use
        // root() without a null check. Moving a bundle keeps its objects at their addresses, so
        // pointers held by deferred work remain good.
        if (!b.objects.empty()) bundles.push_back(std::move(b));
    }
    // The first part of a path names a root object and the rest is looked up beneath it:
    // "Player/Arm" finds "Arm" under "Player". Roots may share a name; when the rest is not found
    // under one, the next is tried, while a path without a slash takes the first match.
    ctx.resolve = [&bundles](std::string_view path) -> GameObject* {
        const size_t slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        for (auto& b : bundles) {
            if (b.root()->name != first) continue;
            if (slash == std::string::npos) return b.root();
            if (Transform* t = b.root()->transform()->Find(path.substr(slash + 1))) return t->gameObject();
        }
        return nullptr;
    };
    if (!Finish(ctx)) {
        LogErrors(ctx);
        return std::nullopt;
    }
    // Validation waits until every reference in the scene has been resolved, so no object is
    // validated in a scene that is then rejected.
    for (auto& b : bundles) RunValidate(b);
    return bundles;
}

}  // namespace engine
