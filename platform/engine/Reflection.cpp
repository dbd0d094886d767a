/*
 * Turns JSON values into typed fields, keeps the registry of reflected types, and gathers load
 * problems together with the place each was found. A codec writes its output only when the whole
 * value is good; otherwise it records one problem in the LoadContext and returns false, so a load
 * can carry on and report several problems at once. Work that has to wait is queued in the
 * context, and RunDeferred carries it out in the order it was queued. Layer codecs read the shared
 * ProjectSettings, so the project's layer names must be loaded before data that uses them.
 */
#include "platform/engine/Reflection.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "platform/engine/Log.h"

namespace engine {

// Names and problems quote the data, which can be as long as the file; messages keep a line.
constexpr size_t MAX_NAME_CHARS = 120;
// Limits the problem text alone; the place put in front of it has its own limits in WhereInto.
constexpr size_t MAX_PROBLEM_CHARS = 600;

void LoadContext::Fail(const std::string& problem) {
    FailAt(Where(), problem);
}

// Takes the place as an argument for problems found after the context has moved on, as with
// deferred references, whose place was saved by KeepPlace.
void LoadContext::FailAt(const std::string& where, const std::string& problem) {
    errors.push_back(where + ": " + ShortText(problem, MAX_PROBLEM_CHARS));
}

std::string LoadContext::Where() const {
    std::string w;
    WhereInto(w);
    return w;
}

// Builds a text like "a.json: object 'Root/Door', component 'Transform', field 'x'", leaving out
// the parts that are empty. The text is rebuilt in the caller's string, so a string used before
// can serve again without a new buffer.
void LoadContext::WhereInto(std::string& w) const {
    // Names short enough to stand as they are are appended in place: no temporary texts.
    auto put = [&w](const std::string& name, size_t limit) {
        if (name.size() <= limit) w += name;
        else w += ShortText(name, limit);
    };
    w.clear();
    if (file.empty()) w += "<data>";
    else w += file;
    if (!objectPath.empty()) {
        w += ": object '";
        put(objectPath, 2 * MAX_NAME_CHARS);
        w += '\'';
    }
    if (!component.empty()) {
        w += ", component '";
        put(component, MAX_NAME_CHARS);
        w += '\'';
    }
    if (!field.empty()) {
        w += ", field '";
        put(field, MAX_NAME_CHARS);
        w += '\'';
    }
}

// Saves the current place for a later message and returns its index. RunDeferred sets the count
// back to zero but leaves the strings, so later loads write over them; an index is therefore good
// only until that reset.
std::size_t LoadContext::KeepPlace() {
    if (placeCount == places.size()) places.emplace_back();
    WhereInto(places[placeCount]);
    return placeCount++;
}

bool LoadContext::RunDeferred() {
    // The place still names whatever was read last; cleared, a Fail from a deferred call names
    // just the file.
    objectPath.clear();
    component.clear();
    field.clear();
    // Taken out of the context before running, so a call that defers another adds to a separate
    // list and not to the one being walked.
    auto calls = std::move(deferred);
    deferred.clear();
    size_t call = 0;
    for (size_t r = 0; r < deferredRefs.size(); ++r) {
        // A copy, which stays valid even if a call or resolver below adds to the list.
        const DeferredRef d = deferredRefs[r];
        // Each reference holds how many calls must run ahead of it. With before = 2, calls 0 and 1
        // run, then the reference resolves, and call 2 waits for a later reference or the loop
        // after this one.
        for (; call < d.before && call < calls.size(); ++call) calls[call](*this);
        d.resolve(*this, d.target, d.path, places[d.place]);
    }
    for (; call < calls.size(); ++call) calls[call](*this);
    deferredRefs.clear();
    placeCount = 0;
    // Covers the whole context: a problem recorded before the deferred work also makes this false.
    return errors.empty();
}

const FieldInfo* TypeInfo::FindField(const std::string& n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& n) const {
    for (auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(const std::type_info& type) const {
    auto it = _byType.find(std::type_index(type));
    return it == _byType.end() ? nullptr : it->second;
}

TypeInfo& TypeRegistry::Add(TypeInfo info) {
    // Registering again (a second start-up in one process, as tests do) replaces the entry.
    auto owned = std::make_unique<TypeInfo>(std::move(info));
    TypeInfo* raw = owned.get();
    // The type index only borrows the entry, while the name index owns it. It is pointed at the
    // new entry first, because the next assignment destroys an older entry of the same name, along
    // with what earlier Find calls returned for it.
    _byType[raw->type] = raw;
    _byName[raw->name] = std::move(owned);
    return *raw;
}

namespace {
bool IsNumber(const Json& j) { return j.is_number() && !j.is_boolean(); }

// A number read into a float must be finite and within a float's range, which the conversion
// alone would not check.
bool ToFloat(const Json& j, float& out) {
    if (!IsNumber(j)) return false;
    // Read as a double so the range can be tested before narrowing: 1e39 is a fine double but is
    // refused here.
    const double value = j.get<double>();
    if (!std::isfinite(value) || std::fabs(value) > double{std::numeric_limits<float>::max()}) return false;
    out = static_cast<float>(value);
    return true;
}

// Whole numbers written as 3.0 are refused, since JSON holds them as floating point.
bool ToInt(const Json& j, int& out) {
    if (!j.is_number_integer()) return false;
    // Large unsigned values are compared as unsigned: 18446744073709551615 read as a signed 64-bit
    // number would turn into -1 and pass the range test.
    if (j.is_number_unsigned()) {
        if (j.get<std::uint64_t>() > std::uint64_t{std::numeric_limits<int>::max()}) return false;
    } else {
        const std::int64_t value = j.get<std::int64_t>();
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
    }
    out = static_cast<int>(j.get<std::int64_t>());
    return true;
}

constexpr const char* FLOAT_EXPECTED = "expected a number within the range of a float (about 3.4e38)";

// `out` needs room for maxCount floats. Entries the data leaves out keep what the caller put
// there, which is how optional ones get their defaults. A failure can leave `out` partly written,
// so callers pass a local array and copy it on success.
bool ReadFloats(const Json& j, float* out, size_t minCount, size_t maxCount, LoadContext& ctx, const char* what) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
        ctx.Fail(std::string("expected ") + what + ", got " + JsonExcerpt(j));
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        if (!ToFloat(j[i], out[i])) {
            ctx.Fail(std::string("expected ") + what + " of numbers within the range of a float, got " +
                     JsonExcerpt(j));
            return false;
        }
    }
    return true;
}

bool ParseHexColor(const std::string& s, Color& out) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    // Alpha starts at 255 for the six-digit form. "#FF8000" makes three passes and gives 255, 128,
    // 0, 255, or about (1, 0.5, 0, 1); a nine-character text makes a fourth pass that sets alpha.
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        unsigned byte = 0;
        if (std::sscanf(s.c_str() + 1 + i * 2, "%2x", &byte) != 1) return false;
        v[i] = byte;
    }
    out = Color(v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f);
    return true;
}
}  // namespace

bool FieldCodec<bool>::Read(const Json& j, bool& out, LoadContext& ctx) {
    if (!j.is_boolean()) {
        ctx.Fail("expected true or false, got " + JsonExcerpt(j));
        return false;
    }
    out = j.get<bool>();
    return true;
}

bool FieldCodec<int>::Read(const Json& j, int& out, LoadContext& ctx) {
    if (!ToInt(j, out)) {
        ctx.Fail("expected a whole number from -2147483648 to 2147483647, got " + JsonExcerpt(j));
        return false;
    }
    return true;
}

bool FieldCodec<float>::Read(const Json& j, float& out, LoadContext& ctx) {
    if (!ToFloat(j, out)) {
        ctx.Fail(std::string(FLOAT_EXPECTED) + ", got " + JsonExcerpt(j));
        return false;
    }
    return true;
}

bool FieldCodec<std::string>::Read(const Json& j, std::string& out, LoadContext& ctx) {
    if (!j.is_string()) {
        ctx.Fail("expected a text, got " + JsonExcerpt(j));
        return false;
    }
    out = j.get<std::string>();
    return true;
}

bool FieldCodec<Vector2>::Read(const Json& j, Vector2& out, LoadContext& ctx) {
    float v[2] = {0, 0};
    if (!ReadFloats(j, v, 2, 2, ctx, "[x, y]")) return false;
    out = {v[0], v[1]};
    return true;
}

// Two numbers are enough; z is then 0.
bool FieldCodec<Vector3>::Read(const Json& j, Vector3& out, LoadContext& ctx) {
    float v[3] = {0, 0, 0};
    if (!ReadFloats(j, v, 2, 3, ctx, "[x, y] or [x, y, z]")) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

bool FieldCodec<Color>::Read(const Json& j, Color& out, LoadContext& ctx) {
    if (j.is_string()) {
        if (ParseHexColor(j.get<std::string>(), out)) return true;
        ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + JsonExcerpt(j));
        return false;
    }
    // Only alpha can be left out, and it then stays 1.
    float v[4] = {1, 1, 1, 1};
    if (!ReadFloats(j, v, 3, 4, ctx, "a colour [r, g, b] or [r, g, b, a] (0..1) or \"#RRGGBB\"")) return false;
    out = Color(v[0], v[1], v[2], v[3]);
    return true;
}

bool FieldCodec<Gradient>::Read(const Json& j, Gradient& out, LoadContext& ctx) {
    // A bare text or list is one colour for the whole gradient, so a list of keys has to sit
    // inside an object under "colors".
    if (j.is_string() || j.is_array()) {
        Color c;
        if (!FieldCodec<Color>::Read(j, c, ctx)) return false;
        out = Gradient::Solid(c);
        return true;
    }
    if (!j.is_object() || !j.contains("colors")) {
        ctx.Fail("expected a colour or {\"colors\": [[t, colour]...], \"alphas\": [[t, a]...]}, got " +
                 JsonExcerpt(j));
        return false;
    }
    Gradient g;
    // Drops any keys a new Gradient starts with, leaving only those from the data.
    g.colorKeys.clear();
    if (!j["colors"].is_array()) {
        ctx.Fail("a gradient's \"colors\" is a list of [t, colour], got " + JsonExcerpt(j["colors"]));
        return false;
    }
    for (auto& key : j["colors"]) {
        Color c;
        float t = 0;
        if (!key.is_array() || key.size() != 2 || !ToFloat(key[0], t)) {
            ctx.Fail("a gradient colour key is [t, colour], got " + JsonExcerpt(key));
            return false;
        }
        if (!FieldCodec<Color>::Read(key[1], c, ctx)) return false;
        g.colorKeys.push_back({t, c});
    }
    // Without "alphas" the gradient is opaque from 0 to 1; a given list replaces both keys.
    g.alphaKeys = {{0, 1}, {1, 1}};
    if (j.contains("alphas")) {
        g.alphaKeys.clear();
        if (!j["alphas"].is_array()) {
            ctx.Fail("a gradient's \"alphas\" is a list of [t, alpha], got " + JsonExcerpt(j["alphas"]));
            return false;
        }
        for (auto& key : j["alphas"]) {
            float t = 0, a = 0;
            if (!key.is_array() || key.size() != 2 || !ToFloat(key[0], t) || !ToFloat(key[1], a)) {
                ctx.Fail("a gradient alpha key is [t, alpha], got " + JsonExcerpt(key));
                return false;
            }
            g.alphaKeys.push_back({t, a});
        }
    }
    if (g.colorKeys.empty()) {
        ctx.Fail("a gradient needs at least one colour key");
        return false;
    }
    out = std::move(g);
    return true;
}

bool FieldCodec<Layer>::Read(const Json& j, Layer& out, LoadContext& ctx) {
    if (!j.is_string()) {
        ctx.Fail("expected a layer name, got " + JsonExcerpt(j));
        return false;
    }
    int l = ProjectSettings::Get().NameToLayer(j.get<std::string>());
    if (l < 0) {
        ctx.Fail("unknown layer " + JsonExcerpt(j));
        return false;
    }
    out = Layer(l);
    return true;
}

// Starts from no layers, so an empty list gives an empty mask, and ["Default", "UI"] gives 33 with
// the default layers. Unlike LayerMask::GetMask, one unknown name fails the whole mask.
bool FieldCodec<LayerMask>::Read(const Json& j, LayerMask& out, LoadContext& ctx) {
    if (j.is_string() && j.get<std::string>() == "Everything") {
        out = LayerMask::Everything();
        return true;
    }
    if (!j.is_array()) {
        ctx.Fail("expected a list of layer names, got " + JsonExcerpt(j));
        return false;
    }
    uint32_t mask = 0;
    for (auto& n : j) {
        // An entry that is not a text counts as an unknown layer.
        int l = n.is_string() ? ProjectSettings::Get().NameToLayer(n.get<std::string>()) : -1;
        if (l < 0) {
            ctx.Fail("unknown layer " + JsonExcerpt(n) + " in mask");
            return false;
        }
        mask |= 1u << l;
    }
    out = LayerMask(mask);
    return true;
}

namespace detail {
// The object must hold "ref" and nothing else. Null is refused here despite the message, so a
// caller that accepts null has to test for it first.
bool ReadRefPath(const Json& j, std::string& path, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string() || j.size() != 1) {
        ctx.Fail("expected a reference {\"ref\": \"Path/To/Object\"} or null, got " + JsonExcerpt(j));
        return false;
    }
    path = j["ref"].get<std::string>();
    return true;
}

bool ReadRefPathView(const Json& j, std::string_view& path, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string() || j.size() != 1) {
        ctx.Fail("expected a reference {\"ref\": \"Path/To/Object\"} or null, got " + JsonExcerpt(j));
        return false;
    }
    // Views the text inside `j` without copying it, so the path is good only while that JSON value
    // lives unchanged.
    path = j["ref"].get_ref<const std::string&>();
    return true;
}

void FailOutOfRange(LoadContext& ctx, double value, const FieldLimits& limits) {
    ctx.Fail(fmt::format("{:g} is out of range ({} to {})", value, limits.min, limits.max));
}

void FailTooMany(LoadContext& ctx, std::size_t count, const FieldLimits& limits) {
    ctx.Fail(fmt::format("{} entries, more than the {} this field takes", count, limits.maxCount));
}
}  // namespace detail

// These apply the same checks as the field codecs but have no context to report to: a mismatch
// just returns false with `out` untouched, and the caller has to say what went wrong.
template <> bool DecodeArg<bool>(const Json& j, bool& out) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
}
template <>
bool DecodeArg<int>(const Json& j, int& out) {
    return ToInt(j, out);
}
template <>
bool DecodeArg<float>(const Json& j, float& out) {
    return ToFloat(j, out);
}
template <> bool DecodeArg<std::string>(const Json& j, std::string& out) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}

}  // namespace engine

namespace engine {
void RegisterEngineTypes() { Register<Transform>("Transform"); }
}  // namespace engine
