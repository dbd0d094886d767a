// Material properties, keywords, the id table and the shared materials named in data.
#include "platform/render/Material.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

namespace {

// A std::string and a string_view of the same text must hash alike for mixed lookup. The map
// accepts a string_view in find only when both this is_transparent and the std::equal_to<>
// comparer are present.
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The two members mirror each other: names[id] is the text whose entry in ids holds that id.
// Nothing is ever removed, so an id stays valid for the rest of the run.
struct IdTable {
    // Transparent lookup: finding a known name allocates nothing.
    std::unordered_map<std::string, int, TextHash, std::equal_to<>> ids;
    std::vector<std::string> names;

    // The fade convention's names are known from the start: a fade begun by a hit while hazards
    // run finds them.
    IdTable() {
        for (const char* name : {Material::FADE_KEYWORD, Material::FADE_PROPERTY}) {
            ids.emplace(name, static_cast<int>(names.size()));
            names.emplace_back(name);
        }
    }
};
// Built on first use, so a static initialiser in another source file can already ask for ids.
IdTable& Ids() {
    static IdTable table;
    return table;
}
// The map owns a reference to each material, so a shared one outlives its last user until
// ClearShared.
std::unordered_map<std::string, std::shared_ptr<Material>>& SharedMaterials() {
    static std::unordered_map<std::string, std::shared_ptr<Material>> materials;
    return materials;
}

}  // namespace

int Material::PropertyToID(std::string_view propertyName) {
    IdTable& t = Ids();
    auto it = t.ids.find(propertyName);
    if (it != t.ids.end()) return it->second;
    // The next id is the next free index. The constructor's two names take 0 and 1, so the first
    // new name gets 2. Floats, colours and keywords draw their ids from this one table.
    const int id = static_cast<int>(t.names.size());
    t.names.emplace_back(propertyName);
    t.ids.emplace(std::string(propertyName), id);
    return id;
}

// An id out of range yields an empty text. The reference points into a vector that PropertyToID
// may grow, so copy the text before registering further names.
const std::string& Material::IDToName(int id) {
    static const std::string unknown;
    const IdTable& t = Ids();
    return id >= 0 && static_cast<size_t>(id) < t.names.size() ? t.names[static_cast<size_t>(id)] : unknown;
}

// Every caller with the same name gets the same object, so a change made through one pointer shows
// for all holders.
std::shared_ptr<Material> Material::Shared(const std::string& materialName) {
    auto& all = SharedMaterials();
    auto it = all.find(materialName);
    if (it != all.end()) return it->second;
    auto m = std::make_shared<Material>(materialName);
    all.emplace(materialName, m);
    return m;
}

// Only the table's references go: holders keep their materials alive, but a later Shared call with
// the same name makes a separate object.
void Material::ClearShared() {
    SharedMaterials().clear();
}

// The result is not entered in the shared table, so changing it leaves the source and its other
// holders untouched.
std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(name + " (Instance)");
    m->color = color;
    m->_floats = _floats;
    m->_colors = _colors;
    m->_keywords = _keywords;
    return m;
}

void Material::SetFloat(int id, float value) {
    // Overwriting a match keeps one entry per id, which the getters rely on because they stop at
    // the first hit.
    for (auto& [k, v] : _floats)
        if (k == id) {
            v = value;
            return;
        }
    _floats.emplace_back(id, value);
}

float Material::GetFloat(int id) const {
    for (auto& [k, v] : _floats)
        if (k == id) return v;
    // An unset float reads as 0, the same as one set to 0; HasFloat tells them apart.
    return 0.0f;
}

bool Material::HasFloat(int id) const {
    return std::any_of(_floats.begin(), _floats.end(), [id](const auto& p) { return p.first == id; });
}

void Material::SetColor(int id, Color value) {
    for (auto& [k, v] : _colors)
        if (k == id) {
            v = value;
            return;
        }
    _colors.emplace_back(id, value);
}

Color Material::GetColor(int id) const {
    for (auto& [k, v] : _colors)
        if (k == id) return v;
    return Color::white();
}

void Material::EnableKeyword(int id) {
    // The check keeps each keyword in the list once, however often it is enabled.
    if (!IsKeywordEnabled(id)) _keywords.push_back(id);
}

void Material::DisableKeyword(int id) {
    std::erase(_keywords, id);
}

bool Material::IsKeywordEnabled(int id) const {
    return std::find(_keywords.begin(), _keywords.end(), id) != _keywords.end();
}

float Material::FadeFactor() const {
    // The names are looked up once and the ids kept for later calls. With the keyword on, an
    // amount of 0.3 gives 0.7, and an amount never set reads 0 and gives 1.
    static const int keyword = PropertyToID(FADE_KEYWORD);
    static const int amount = PropertyToID(FADE_PROPERTY);
    if (_keywords.empty() || !IsKeywordEnabled(keyword)) return 1.0f;
    return Mathf::Clamp01(1.0f - GetFloat(amount));
}

// Accepts null, a bare name or an object. Everything in an object is checked into locals first, so
// a failed read changes neither `out` nor a shared material.
bool FieldCodec<std::shared_ptr<Material>>::Read(const Json& j, std::shared_ptr<Material>& out,
                                                 LoadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return true;
    }
    if (j.is_string()) {
        if (j.get<std::string>().empty()) {
            ctx.Fail("a material name must not be empty (use null for none)");
            return false;
        }
        out = Material::Shared(j.get<std::string>());
        return true;
    }
    if (!j.is_object()) {
        ctx.Fail("expected a material name or {\"name\", \"color\", \"floats\", \"keywords\"}, got " +
                 JsonExcerpt(j));
        return false;
    }
    // Unknown keys fail the read, so a misspelt key is reported rather than silently ignored.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k != "name" && k != "color" && k != "floats" && k != "keywords") {
            ctx.Fail("unknown material key '" + k + "' (known: name, color, floats, keywords)");
            return false;
        }
    }
    Color color = Color::white();
    if (j.contains("color") && !FieldCodec<Color>::Read(j["color"], color, ctx)) return false;
    std::vector<std::pair<int, float>> floats;
    if (j.contains("floats")) {
        if (!j["floats"].is_object()) {
            ctx.Fail("material 'floats' must map property names to numbers");
            return false;
        }
        for (auto it = j["floats"].begin(); it != j["floats"].end(); ++it) {
            if (!it.value().is_number()) {
                ctx.Fail("material float '" + it.key() + "' must be a number, got " +
                         JsonExcerpt(it.value()));
                return false;
            }
            floats.emplace_back(Material::PropertyToID(it.key()), it.value().get<float>());
        }
    }
    std::vector<int> keywords;
    if (j.contains("keywords")) {
        if (!j["keywords"].is_array()) {
            ctx.Fail("material 'keywords' must be a list of names");
            return false;
        }
        for (const Json& k : j["keywords"]) {
            if (!k.is_string()) {
                ctx.Fail("a material keyword must be a name, got " + JsonExcerpt(k));
                return false;
            }
            keywords.push_back(Material::PropertyToID(k.get<std::string>()));
        }
    }
    std::shared_ptr<Material> m;
    if (j.contains("name")) {
        if (!j["name"].is_string() || j["name"].get<std::string>().empty()) {
            ctx.Fail("a material's name must be a non-empty text");
            return false;
        }
        // The name may belong to a material already in use, in which case the writes below reach
        // all its holders: the colour is replaced (white if none was given), while floats and
        // keywords add to those already set.
        m = Material::Shared(j["name"].get<std::string>());
    } else {
        m = std::make_shared<Material>();
    }
    m->color = color;
    for (auto& [id, v] : floats) m->SetFloat(id, v);
    for (int id : keywords) m->EnableKeyword(id);
    out = std::move(m);
    return true;
}

void FieldCodec<std::shared_ptr<Material>>::Copy(const std::shared_ptr<Material>& from,
                                                 std::shared_ptr<Material>& to, const CopyTargets&) {
    // Null and named materials are shared by pointer. An unnamed one belongs to its field, so each
    // copy gets its own clone and can change independently.
    if (!from || !from->name.empty()) {
        to = from;
        return;
    }
    to = from->Clone();
    // Clone has just set a name ending in " (Instance)"; left in place, it would make the next
    // Copy share this material instead of cloning it.
    to->name.clear();
}

}  // namespace engine
