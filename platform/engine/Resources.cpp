// Templates by resource path: read once, checked completely and cached; Instantiate copies one
// into the world.
#include "platform/engine/Resources.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/engine/DataLoading.h"
#include "platform/engine/Log.h"

namespace engine {

std::shared_ptr<const Template> TemplateRef::Get() const {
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
        ctx.Fail("expected a template {\"template\": \"path\"}, got " + JsonExcerpt(j));
        return false;
    }
    if (!Resources::Exists(path)) {
        ctx.Fail("no template at resource path \"" + path + "\"");
        return false;
    }
    out = TemplateRef(path);
    // Loaded with the data that names it, so the first Instantiate (a shot, a rain drop, while the
    // hazards run) does not read and check a file. A template that names itself, directly or
    // through others, is still being loaded here and is left to its first use.
    static std::vector<std::string> s_loading;
    if (std::find(s_loading.begin(), s_loading.end(), path) == s_loading.end()) {
        s_loading.push_back(path);
        out._cached = Resources::Load(path);
        s_loading.pop_back();
    }
    return true;
}

std::string Resources::FilePath(const std::string& path) {
    return Engine::Current().AssetsDir() + "/resources/" + path + ".json";
}

bool Resources::Exists(const std::string& path) {
    if (path.find("..") != std::string::npos) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(FilePath(path), ec);
}

void Resources::ClearCache() { s_cache.clear(); }

std::shared_ptr<const Template> Resources::Load(const std::string& path) {
    if (auto it = s_cache.find(path); it != s_cache.end()) return it->second;
    if (path.empty() || path.find("..") != std::string::npos) {
        Log::Errorf("Resources::Load: invalid resource path \"{}\"", path);
        return nullptr;
    }
    const std::string file = FilePath(path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::Warningf("Resources::Load: no resource at \"{}\" ({})", path, file);
        s_cache[path] = nullptr;
        return nullptr;
    }
    auto loaded = LoadFile(file, path);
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
    if (t) const_cast<Template&>(*t)._path = path.empty() ? file : path;
    return t;
}

std::shared_ptr<const Template> Resources::FromJson(const Json& doc, const std::string& label) {
    if (!doc.is_object() || !doc.contains("root") || !doc["root"].is_object()) {
        Log::Errorf("{}: a template is {{\"name\": ..., \"root\": OBJECT}}", label);
        return nullptr;
    }
    // The template's name is the document's, else its root object's (which the tree check has
    // found to be a text when present).
    std::string name = "GameObject";
    if (const auto it = doc.find("name"); it != doc.end() && !it->is_string()) {
        Log::Errorf("{}: \"name\" must be a text, got {}", label, JsonExcerpt(*it));
        return nullptr;
    }
    auto prepared = PreparedTemplate::Prepare(doc["root"], label);
    // The prototype stays as the data left it: OnValidate runs on every copy, before it enters the
    // world. A copy made here only to be validated would construct each component once more than a
    // build from the data did, and move on the serials that seed the effects made later.
    if (!prepared) return nullptr;
    if (const auto it = doc.find("name"); it != doc.end())
        name = it->get<std::string>();
    else if (const auto root = doc["root"].find("name"); root != doc["root"].end())
        name = root->get<std::string>();
    auto t = std::make_shared<Template>(label, label, std::move(prepared));
    t->_name = std::move(name);
    return t;
}

GameObject* Instantiate(const Template& templ, Transform* parent) {
    return Engine::Current().Adopt(templ.Build(), parent);
}

GameObject* Instantiate(const Template& templ, Vector3 position, Vector3 eulerAngles, Transform* parent) {
    ObjectBundle bundle = templ.Build();
    Transform* t = bundle.root()->transform();
    if (parent) t->SetParent(parent, false);
    t->SetPosition(position);
    t->SetEulerAngles(eulerAngles);
    return Engine::Current().Adopt(std::move(bundle), parent);
}

}  // namespace engine
