// Building object trees from scene and template files, and the resource and scene loaders on top.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/EditorEvent.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace engine {

namespace {

// Turns JSON into detached object trees and hands them to the world. DataBuilder walks the data
// depth first, filling one ObjectBundle per root and gathering errors in a shared LoadContext
// instead of stopping at the first. References between objects wait as deferred steps until the
// tree stands; Finish then runs them, and a single error discards the whole build. Only a build
// without errors gets its OnValidate calls. Resources and SceneFiles add file lookup and reading,
// with a cache for templates, and Instantiate passes a built copy to the engine.
constexpr size_t MAX_LOGGED_ERRORS = 20;

bool IsObjectKey(const std::string& k) {
    static const char* keys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                 "components", "children", "rect"};
    for (const char* key : keys)
        if (k == key) return true;
    return false;
}

// Applies the keys of one JSON object to a component and reports whether all of them worked.
// Components and the transform behind 'rect' share it: with isTransform set, "type" and "enabled"
// lose their special meaning and are looked up as plain fields. A bad key is reported and skipped,
// so one load shows the errors of the remaining keys too.
bool ReadComponentFields(const TypeInfo& type, Component& c, const Json& j, LoadContext& ctx, bool isTransform) {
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
            // The check must come before the cast below, which is valid only for a Behaviour.
            if (!c.IsBehaviour()) {
                ctx.Fail("this component cannot be disabled");
                ok = false;
                continue;
            }
            static_cast<Behaviour&>(c).SetEnabled(enabled);
            continue;
        }
        const FieldInfo* f = type.FindField(key);
        if (!f) {
            std::string known;
            // The message lists the registered field names, so a misspelt key can be corrected
            // from the log alone.
            for (auto& fi : type.fields) known += (known.empty() ? "" : ", ") + fi.name;
            ctx.Fail("unknown field (known: " + (known.empty() ? std::string("none") : known) + ")");
            ok = false;
            continue;
        }
        // The read stands left of && so that it still runs after an earlier field has failed; the
        // other way round, the first error would hide the later ones.
        ok = f->read(c, it.value(), ctx) && ok;
    }
    ctx.field.clear();
    return ok;
}

}  // namespace

struct DataBuilder {
    static bool BuildObject(const Json& j, LoadContext& ctx, ObjectBundle& bundle, Transform* parent,
                            const std::string& parentPath);
};

// Builds one object with its components and then its children, adding each to the bundle. A false
// result does not mean that nothing was added: after most errors the object stays and building
// goes on, to find more errors. Callers at the root ignore the result, because Finish decides by
// ctx.errors.
bool DataBuilder::BuildObject(const Json& j, LoadContext& ctx, ObjectBundle& bundle, Transform* parent, const std::string& parentPath) {
    if (!j.is_object()) {
        // There is no name to report yet, so the error is placed at the parent.
        ctx.objectPath = parentPath;
        ctx.component.clear();
        ctx.field.clear();
        ctx.Fail("an object must be a JSON object, got " + j.dump());
        return false;
    }
    std::string name = "GameObject";
    if (j.contains("name")) {
        if (!j["name"].is_string()) {
            ctx.Fail("an object's name must be a text");
            return false;
        }
        name = j["name"].get<std::string>();
    }
    // The path serves error messages: a child "Door" under "Level" gives "Level/Door", and a root
    // is just its name. An object without a name counts as "GameObject".
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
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

    // The transform is made before the object, because the GameObject constructor takes it over.
    // The presence of 'rect' decides its type, which is fixed from then on.
    std::unique_ptr<Transform> transform;
    if (j.contains("rect")) {
        const TypeInfo* rectType = TypeRegistry::Get().Find("RectTransform");
        if (!rectType || !rectType->create) {
            ctx.Fail("'rect' needs the UI module, which is not registered");
            return false;
        }
        std::unique_ptr<Component> c = rectType->create();
        // The cast relies on the type registered as "RectTransform" deriving from Transform.
        // Ownership passes from one unique_ptr to the other.
        transform.reset(static_cast<Transform*>(c.release()));
        ctx.component = "RectTransform";
        if (!j["rect"].is_object()) {
            ctx.Fail("'rect' must be an object of rect transform fields");
            ok = false;
        } else {
            ok = ReadComponentFields(*rectType, *transform, j["rect"], ctx, true) && ok;
        }
        ctx.component.clear();
    } else {
        transform = std::make_unique<Transform>();
    }
    // Taken before the move on the next line empties the unique_ptr; the object owns the transform
    // afterwards.
    Transform* t = transform.get();
    auto object = std::make_unique<GameObject>(name, std::move(transform));
    GameObject* go = object.get();

    if (j.contains("tag")) {
        ctx.field = "tag";
        std::string tag;
        if (ReadField(j["tag"], tag, ctx)) {
            // A tag must be known to the project settings, so a misspelt one fails the load rather
            // than going unnoticed.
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
        // A single number turns about z alone: 90 becomes (0, 0, 90).
        if (r.is_number()) {
            t->_localEuler = Vector3(0, 0, r.get<float>());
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
        // A single number scales x and y and leaves z at 1: 2 becomes (2, 2, 1).
        if (s.is_number()) {
            v = Vector3(s.get<float>(), s.get<float>(), 1);
        } else if (ReadField(s, v, ctx)) {
            // A scale with two parts, such as [2, 3], gets z = 1 whatever the read left there, so
            // it does not flatten the object along z.
            if (s.size() == 2) v.z = 1;
        } else {
            ok = false;
        }
        t->_localScale = v;
    }
    ctx.field.clear();
    // The tree is linked by hand in both directions. These are plain pointers: the objects
    // themselves are owned by the bundle, which has to live as long as the links are used.
    if (parent) {
        t->_parent = parent;
        parent->_children.push_back(t);
    }
    // The parent's value is final by now, since children are built last, so one look upwards is
    // enough. An active child under an inactive parent comes out inactive in the hierarchy.
    go->_activeInHierarchy = go->_activeSelf && (!parent || parent->gameObject()->activeInHierarchy());
    // The object joins the bundle before its components and children are read, so the root is
    // first and parents precede their descendants. From here on no error removes it.
    bundle.objects.push_back(std::move(object));

    if (j.contains("components")) {
        const Json& list = j["components"];
        if (!list.is_array()) {
            ctx.Fail("'components' must be a list");
            ok = false;
        } else {
            for (const Json& cj : list) {
                // Reset for each entry, since the one before may have left its component or field
                // in the context.
                ctx.objectPath = path;
                ctx.component.clear();
                ctx.field.clear();
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                    ctx.Fail("a component must be an object with a \"type\", got " + cj.dump());
                    ok = false;
                    continue;
                }
                const std::string typeName = cj["type"].get<std::string>();
                ctx.component = typeName;
                const TypeInfo* type = TypeRegistry::Get().Find(typeName);
                if (!type) {
                    ctx.Fail("unknown component type");
                    ok = false;
                    continue;
                }
                // An object has exactly one transform, made above from the object's own keys, so a
                // transform type is refused in the component list.
                if (!type->create || type->isTransform) {
                    ctx.Fail("this type cannot be added from data");
                    ok = false;
                    continue;
                }
                std::unique_ptr<Component> c = type->create();
                ok = ReadComponentFields(*type, *c, cj, ctx, false) && ok;
                // Attached even when a field failed. Reading may have deferred steps that point
                // into the component, and those still run in Finish, so it must stay alive until
                // then.
                go->AttachComponent(std::move(c));
            }
        }
    }
    ctx.component.clear();
    if (j.contains("children")) {
        const Json& children = j["children"];
        if (!children.is_array()) {
            ctx.Fail("'children' must be a list");
            ok = false;
        } else {
            // As with fields, the child is built before ok is looked at, so a broken child does
            // not keep its siblings from being checked.
            for (const Json& child : children) ok = BuildObject(child, ctx, bundle, t, path) && ok;
        }
    }
    return ok;
}

namespace {

// Finds an object of a template by path; empty or "." means the root. With a root named "Ship",
// "Ship/Gun" is first searched for as written below the root, and only then as "Gun". A child
// bearing the root's name therefore wins over the root itself.
GameObject* FindUnder(GameObject* root, const std::string& path) {
    if (path.empty() || path == ".") return root;
    if (Transform* t = root->transform()->Find(path)) return t->gameObject();
    // A path may also start with the root's own name.
    const std::string prefix = root->name + "/";
    if (path == root->name) return root;
    if (path.rfind(prefix, 0) == 0)
        if (Transform* t = root->transform()->Find(path.substr(prefix.size()))) return t->gameObject();
    return nullptr;
}

// Second phase of a build, to be run once after all objects exist and while they are still alive,
// with ctx.resolve already set. The deferred steps may add errors of their own, so the verdict is
// taken after them.
bool Finish(LoadContext& ctx) {
    ctx.objectPath.clear();
    ctx.component.clear();
    ctx.field.clear();
    // Moved out first, so a step that defers something more cannot disturb the loop over the list;
    // such a late addition would not be run here.
    auto deferred = std::move(ctx.deferred);
    for (auto& d : deferred) d(ctx);
    return ctx.errors.empty();
}

// Logs at most MAX_LOGGED_ERRORS messages and then a count of the rest: 25 errors give 20 messages
// and a line saying 5 more.
void LogErrors(const LoadContext& ctx) {
    for (size_t i = 0; i < ctx.errors.size() && i < MAX_LOGGED_ERRORS; ++i) Log::Error(ctx.errors[i]);
    if (ctx.errors.size() > MAX_LOGGED_ERRORS)
        Log::Errorf("{}: {} more errors", ctx.file, ctx.errors.size() - MAX_LOGGED_ERRORS);
}

// Must follow a successful Finish, so that OnValidate sees the fields read and the event targets
// resolved throughout the tree.
void RunValidate(ObjectBundle& bundle) {
    for (auto& o : bundle.objects)
        for (auto& c : o->components()) c->OnValidate();
}

// On failure the result is empty and the reason is in error; logging it is left to the caller.
std::optional<Json> ReadJsonFile(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        return Json::parse(ss.str());
    } catch (const Json::parse_error& e) {
        error = file + ": not valid JSON (" + e.what() + ")";
        return std::nullopt;
    }
}

}  // namespace

// Builds, links and validates a single tree. On any error the result is nullopt and the partial
// tree is destroyed with the local bundle. With logErrors false the failure is silent.
std::optional<ObjectBundle> BuildTemplateTree(const Json& root, const std::string& file, bool logErrors) {
    LoadContext ctx;
    ctx.file = file;
    ObjectBundle bundle;
    DataBuilder::BuildObject(root, ctx, bundle, nullptr, "");
    GameObject* rootObject = bundle.root();
    // An object rejected early never reaches the bundle, hence the test for a null root. Paths in
    // a template are resolved within its own tree only.
    ctx.resolve = [rootObject](const std::string& path) { return rootObject ? FindUnder(rootObject, path) : nullptr; };
    if (!Finish(ctx)) {
        if (logErrors) LogErrors(ctx);
        return std::nullopt;
    }
    RunValidate(bundle);
    return bundle;
}

// Collects the errors of a template without logging them (used by tools and tests).
std::vector<std::string> CheckTemplateJson(const Json& doc, const std::string& file) {
    if (!doc.is_object() || !doc.contains("root")) return {file + ": a template is {\"name\": ..., \"root\": OBJECT}"};
    LoadContext ctx;
    ctx.file = file;
    ObjectBundle bundle;
    DataBuilder::BuildObject(doc["root"], ctx, bundle, nullptr, "");
    GameObject* rootObject = bundle.root();
    ctx.resolve = [rootObject](const std::string& path) { return rootObject ? FindUnder(rootObject, path) : nullptr; };
    // Run for the checks in the deferred steps, such as event targets; its verdict is not needed,
    // as the errors themselves are returned. OnValidate is not called on this path.
    Finish(ctx);
    return ctx.errors;
}

std::optional<ObjectBundle> Template::Build() const { return BuildTemplateTree(_root["root"], _file, true); }

std::shared_ptr<const Template> TemplateRef::Get() const {
    // A failed load leaves _cached null, so the next call asks Resources again. A template once
    // held here stays alive and in use even after Resources::ClearCache.
    if (!_cached && !_path.empty()) _cached = Resources::Load(_path);
    return _cached;
}

GameObject* TemplateRef::Instantiate(Transform* parent) const {
    auto t = Get();
    return t ? engine::Instantiate(*t, parent) : nullptr;
}

GameObject* TemplateRef::Instantiate(Vector3 position, Vector3 euler, Transform* parent) const {
    auto t = Get();
    return t ? engine::Instantiate(*t, position, euler, parent) : nullptr;
}

// Accepts null (no template), a bare path, or an object whose single key is "template". Only the
// file's existence is checked here; it is parsed at the first Get, so a template can name itself
// without loading endlessly.
bool FieldCodec<TemplateRef>::Read(const Json& j, TemplateRef& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = TemplateRef();
        return true;
    }
    std::string path;
    if (j.is_string()) path = j.get<std::string>();
    else if (j.is_object() && j.size() == 1 && j.contains("template") && j["template"].is_string())
        path = j["template"].get<std::string>();
    else {
        ctx.Fail("expected a template {\"template\": \"path\"}, got " + j.dump());
        return false;
    }
    if (!Resources::Exists(path)) {
        ctx.Fail("no template at resource path \"" + path + "\"");
        return false;
    }
    out = TemplateRef(path);
    return true;
}

std::string Resources::FilePath(const std::string& path) {
    return Engine::Current().AssetsDir() + "/resources/" + path + ".json";
}

bool Resources::Exists(const std::string& path) {
    // Keeps paths from climbing out of the resources folder. The test is on plain text, so a name
    // like "a..b" is refused as well.
    if (path.find("..") != std::string::npos) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(FilePath(path), ec);
}

// Forgets failures as well as templates, so a file added or mended since is read at the next Load.
// Templates still held elsewhere stay valid.
void Resources::ClearCache() { s_cache.clear(); }

std::shared_ptr<const Template> Resources::Load(const std::string& path) {
    // A cached entry may be null, which stands for an earlier failure and is returned without
    // another message.
    if (auto it = s_cache.find(path); it != s_cache.end()) return it->second;
    if (path.empty() || path.find("..") != std::string::npos) {
        Log::Errorf("Resources::Load: invalid resource path \"{}\"", path);
        return nullptr;
    }
    const std::string file = FilePath(path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::Warningf("Resources::Load: no resource at \"{}\" ({})", path, file);
        // The miss is remembered, so the warning comes once per path and the disk is not asked
        // again until ClearCache.
        s_cache[path] = nullptr;
        return nullptr;
    }
    auto loaded = LoadFile(file, path);
    // Stored even when null, so a broken file is parsed and its errors logged only once.
    s_cache[path] = loaded;
    return loaded;
}

std::shared_ptr<const Template> Resources::LoadFile(const std::string& file, const std::string& path) {
    std::string error;
    auto doc = ReadJsonFile(file, error);
    if (!doc) {
        Log::Error(error);
        return nullptr;
    }
    (void)path;
    auto t = FromJson(*doc, file);
    // FromJson knows only the label and uses it as the path too, so the real path is set
    // afterwards. The cast is valid because the template was created as a non-const object, and
    // nobody else holds it yet.
    if (t) const_cast<Template&>(*t)._path = path.empty() ? file : path;
    return t;
}

std::shared_ptr<const Template> Resources::FromJson(const Json& doc, const std::string& label) {
    if (!doc.is_object() || !doc.contains("root") || !doc["root"].is_object()) {
        Log::Errorf("{}: a template is {{\"name\": ..., \"root\": OBJECT}}", label);
        return nullptr;
    }
    // A trial build whose tree is thrown away: it proves that the data can be built before a
    // template is handed out, and logs the errors if not.
    if (!BuildTemplateTree(doc["root"], label, true)) return nullptr;
    auto t = std::make_shared<Template>(label, label, doc);
    // The document's own name comes first, then the root object's, then "GameObject": {"root":
    // {"name": "Bolt"}} gives "Bolt".
    t->_name = doc.value("name", doc["root"].value("name", std::string("GameObject")));
    return t;
}

std::string SceneFiles::FilePath(const std::string& name) {
    return Engine::Current().AssetsDir() + "/scenes/" + name + ".json";
}

std::optional<std::vector<ObjectBundle>> SceneFiles::Build(const std::string& name) {
    // Scenes lie directly in one folder, so unlike a resource path a scene name may hold no slash.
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

// Builds all roots of a scene, one bundle each, under a single context, so an event in one root
// can target an object in another. The scene is all or nothing: an error in any object rejects the
// whole of it.
std::optional<std::vector<ObjectBundle>> SceneFiles::BuildJson(const Json& doc, const std::string& file) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        Log::Errorf("{}: a scene is {{\"name\": ..., \"objects\": [OBJECT...]}}", file);
        return std::nullopt;
    }
    LoadContext ctx;
    ctx.file = file;
    std::vector<ObjectBundle> bundles;
    for (const Json& o : doc["objects"]) {
        ObjectBundle b;
        DataBuilder::BuildObject(o, ctx, b, nullptr, "");
        // A root rejected early leaves an empty bundle, which is dropped because the resolver
        // below uses the root of each one. Its error stays in the context and still fails the
        // scene.
        if (!b.objects.empty()) bundles.push_back(std::move(b));
    }
    // A scene path starts with a root's name: "Canvas/Menu" looks for "Menu" below a root
    // "Canvas". If several roots share the name, the search goes on to the next when one lacks the
    // rest of the path. The bundles are held by reference, so this may only be used within this
    // function.
    ctx.resolve = [&bundles](const std::string& path) -> GameObject* {
        const size_t slash = path.find('/');
        const std::string first = path.substr(0, slash);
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
    // Waits until every root is linked, since a component may refer to an object in another
    // bundle.
    for (auto& b : bundles) RunValidate(b);
    return bundles;
}

GameObject* Instantiate(const Template& templ, Transform* parent) {
    auto bundle = templ.Build();
    if (!bundle) return nullptr;
    return Engine::Current().Adopt(std::move(*bundle), parent);
}

GameObject* Instantiate(const Template& templ, Vector3 position, Vector3 eulerAngles, Transform* parent) {
    auto bundle = templ.Build();
    if (!bundle) return nullptr;
    Transform* t = bundle->root()->transform();
    // The parent is set before the position and angles, so both are applied to the transform in
    // its final place in the hierarchy.
    if (parent) t->SetParent(parent, false);
    t->SetPosition(position);
    t->SetEulerAngles(eulerAngles);
    return Engine::Current().Adopt(std::move(*bundle), parent);
}

// ---- editor events --------------------------------------------------------------------------

namespace detail {
// Reads an event's list of calls in two stages. Names, argument lists and methods are checked at
// once; the target object may not be built yet, so finding it is deferred to Finish.
bool ReadEditorEvent(const Json& j, EditorEventBase& out, LoadContext& ctx) {
    if (!j.is_array()) {
        ctx.Fail("expected a list of calls [{\"target\": ..., \"component\": ..., \"method\": ...}], got " + j.dump());
        return false;
    }
    out.calls.clear();
    // Sized once, before the loop: the deferred steps keep pointers to these entries, and growing
    // the list later would leave them dangling.
    out.calls.resize(j.size());
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& cj = j[i];
        PersistentCall& call = out.calls[i];
        if (!cj.is_object() || !cj.contains("target") || !cj["target"].is_string() || !cj.contains("method") ||
            !cj["method"].is_string()) {
            ctx.Fail("a call needs \"target\" and \"method\" texts, got " + cj.dump());
            ok = false;
            continue;
        }
        call.targetPath = cj["target"].get<std::string>();
        call.method = cj["method"].get<std::string>();
        if (cj.contains("component")) {
            if (!cj["component"].is_string()) {
                ctx.Fail("a call's \"component\" must be a text");
                ok = false;
                continue;
            }
            call.component = cj["component"].get<std::string>();
            // "GameObject" and a missing component mean the same, a call on the object itself, and
            // are stored alike as empty. SetActive is the only method accepted for it.
            if (call.component == "GameObject") call.component.clear();
        }
        if (cj.contains("args")) {
            if (!cj["args"].is_array()) {
                ctx.Fail("a call's \"args\" must be a list");
                ok = false;
                continue;
            }
            for (auto& a : cj["args"]) call.args.push_back(a);
        }
        for (auto it = cj.begin(); it != cj.end(); ++it) {
            const std::string& k = it.key();
            if (k != "target" && k != "method" && k != "component" && k != "args") {
                ctx.Fail("unknown call key \"" + k + "\"");
                ok = false;
            }
        }
        const TypeInfo* type = nullptr;
        if (call.component.empty()) {
            if (call.method != "SetActive") {
                ctx.Fail("a call without a component can only be SetActive, got \"" + call.method + "\"");
                ok = false;
                continue;
            }
        } else {
            type = TypeRegistry::Get().Find(call.component);
            if (!type) {
                ctx.Fail("a call names the unknown component \"" + call.component + "\"");
                ok = false;
                continue;
            }
            if (!type->FindMethod(call.method)) {
                ctx.Fail("component \"" + call.component + "\" has no method \"" + call.method + "\" for events");
                ok = false;
                continue;
            }
        }
        // Points into out.calls, so the event has to stay where it is, with its list unchanged,
        // until Finish has run.
        PersistentCall* target = &call;
        // The place of the error is captured now, because Finish clears the context's object,
        // component and field before running this step.
        ctx.deferred.push_back([target, type, where = ctx.Where()](LoadContext& c) {
            GameObject* go = c.resolve ? c.resolve(target->targetPath) : nullptr;
            if (!go) {
                c.errors.push_back(where + ": call target '" + target->targetPath + "' names no object in this file");
                return;
            }
            // type is null for a call on the object itself, which needs no component. Otherwise
            // the target must carry a component registered as exactly this type.
            if (type) {
                bool found = false;
                for (auto& comp : go->components())
                    if (TypeRegistry::Get().Find(typeid(*comp)) == type) found = true;
                if (!found) {
                    c.errors.push_back(where + ": call target '" + target->targetPath + "' has no component \"" +
                                       type->name + "\"");
                    return;
                }
            }
            target->target = go;
        });
    }
    return ok;
}
}  // namespace detail

// Runs the calls in list order. One whose target is gone is skipped silently, and an error from
// one call is logged without stopping the others.
void EditorEventBase::InvokePersistent(const Json* dynamicArg) const {
    for (const PersistentCall& call : calls) {
        GameObject* go = call.target.Get();
        if (!go) continue;
        if (call.component.empty()) {
            bool active = true;
            // A stored boolean wins over the one the event brings: with args [false] and an event
            // value of true, the object is switched off. With neither, it is switched on.
            if (!call.args.empty() && call.args[0].is_boolean()) active = call.args[0].get<bool>();
            else if (dynamicArg && dynamicArg->is_boolean()) active = dynamicArg->get<bool>();
            go->SetActive(active);
            continue;
        }
        const TypeInfo* type = TypeRegistry::Get().Find(call.component);
        const MethodInfo* m = type ? type->FindMethod(call.method) : nullptr;
        if (!m) continue;
        for (auto& comp : go->components()) {
            // The call goes to the first component of the exact type that is not marked for
            // destruction; the break below leaves any further ones uncalled.
            if (comp->IsMarkedForDestroy() || TypeRegistry::Get().Find(typeid(*comp)) != type) continue;
            std::string err;
            // The event's value is passed on only if the data stores no arguments and the method
            // takes exactly one; otherwise the stored list is used, even when empty.
            if (call.args.empty() && dynamicArg && m->arity == 1) err = m->invoke(*comp, {*dynamicArg});
            else err = m->invoke(*comp, call.args);
            if (!err.empty()) Log::Errorf("Event call {}.{} on '{}': {}", call.component, call.method, go->name, err);
            break;
        }
    }
}

}  // namespace engine
