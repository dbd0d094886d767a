// The reflection registry: each component type registers, in one statement, its name, the fields
// data may set and the methods editor events may call. Loading data goes through the field codecs
// below; every problem is reported with file, object path, component and field.
#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Math.h"
#include "platform/engine/ProjectSettings.h"

namespace engine {

using Json = nlohmann::json;

// Where a load is and what went wrong; references are resolved once the whole tree exists.
struct LoadContext {
    std::string file;
    std::string objectPath;
    std::string component;
    std::string field;
    std::vector<std::string> errors;
    std::vector<std::function<void(LoadContext&)>> deferred;
    std::function<GameObject*(std::string_view)> resolve;

    // A reference field resolved once the whole tree exists. A level holds hundreds of them, so
    // this is kept without a std::function or copies of its texts: the path points into the data,
    // which outlives the build, and the place is one of `places`, strings the context reuses.
    struct DeferredRef {
        void (*resolve)(LoadContext&, void* target, std::string_view path, const std::string& where);
        void* target;
        std::string_view path;
        std::size_t place;
        // How many `deferred` calls were made before it: everything runs in the order it was made.
        std::size_t before;
    };
    std::vector<DeferredRef> deferredRefs;
    std::vector<std::string> places;
    std::size_t placeCount = 0;

    void Fail(const std::string& problem);
    // For checks made after the tree is built, at a place kept from Where() earlier.
    void FailAt(const std::string& where, const std::string& problem);
    std::string Where() const;
    void WhereInto(std::string& out) const;
    // Keeps Where() in `places` (reusing its strings) and returns its index.
    std::size_t KeepPlace();
    // Runs the deferred work (references, calls) in the order it was made; true without errors.
    bool RunDeferred();
};

// Bounds on what data may set in a numeric field: every number (each part of a vector, each element
// of a list) within min..max, and a list no longer than maxCount. Outside them is a load error that
// names the bounds.
struct FieldLimits {
    double min = -std::numeric_limits<double>::max();
    double max = std::numeric_limits<double>::max();
    std::size_t maxCount = std::numeric_limits<std::size_t>::max();
};

// Where a copy made from a prepared template (DataLoading.h) finds its own objects: a reference in
// the prototype names one of the prototype's objects or components, and the same field of the copy
// names the one in the same place of the copy.
class CopyTargets {
public:
    using Finder = Object* (*)(const void* context, const Object* original);
    CopyTargets(Finder finder, const void* context) : _finder(finder), _context(context) {}
    // Null for null, and for anything outside the prototype.
    template <typename T>
    T* Of(T* original) const {
        return original ? static_cast<T*>(_finder(_context, static_cast<const Object*>(original))) : nullptr;
    }

private:
    Finder _finder;
    const void* _context;
};

struct FieldInfo {
    std::string name;
    std::function<bool(Component&, const Json&, LoadContext&)> read;
    // Gives the field of `to` what the same field of `from` (the prototype's component, of the same
    // type) holds, with references moved into the copy.
    std::function<void(const Component& from, Component& to, const CopyTargets&)> copy;
};

struct MethodInfo {
    std::string name;
    int arity = 0;
    // Returns an empty string on success, else what was wrong with the arguments.
    std::function<std::string(Component&, const std::vector<Json>&)> invoke;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    bool isTransform = false;

    const FieldInfo* FindField(const std::string& n) const;
    const MethodInfo* FindMethod(const std::string& n) const;
};

class TypeRegistry {
public:
    static TypeRegistry& Get();
    const TypeInfo* Find(const std::string& name) const;
    const TypeInfo* Find(const std::type_info& type) const;
    TypeInfo& Add(TypeInfo info);
    size_t Count() const { return _byName.size(); }

private:
    std::unordered_map<std::string, std::unique_ptr<TypeInfo>> _byName;
    std::unordered_map<std::type_index, TypeInfo*> _byType;
};

// Enumerations are read by name.
template <typename E>
struct EnumNames {
    static inline std::vector<std::pair<std::string, E>> names;
};
template <typename E>
void RegisterEnum(std::vector<std::pair<std::string, E>> names) {
    EnumNames<E>::names = std::move(names);
}

// ---- field codecs --------------------------------------------------------------------------

template <typename T, typename = void>
struct FieldCodec;

template <typename T>
bool ReadField(const Json& j, T& out, LoadContext& ctx) {
    return FieldCodec<T>::Read(j, out, ctx);
}

// A copy of a field's value is an assignment, unless the codec knows better: a value that holds
// references into the tree, or one that each copy must have for itself, gives a Copy of its own.
template <typename T>
concept CodecCopies = requires(const T& from, T& to, const CopyTargets& targets) {
    FieldCodec<T>::Copy(from, to, targets);
};

template <typename T>
void CopyField(const T& from, T& to, const CopyTargets& targets) {
    if constexpr (CodecCopies<T>)
        FieldCodec<T>::Copy(from, to, targets);
    else
        to = from;
}

template <>
struct FieldCodec<bool> {
    static bool Read(const Json& j, bool& out, LoadContext& ctx);
};
template <>
struct FieldCodec<int> {
    static bool Read(const Json& j, int& out, LoadContext& ctx);
};
template <>
struct FieldCodec<float> {
    static bool Read(const Json& j, float& out, LoadContext& ctx);
};
template <>
struct FieldCodec<std::string> {
    static bool Read(const Json& j, std::string& out, LoadContext& ctx);
};
template <>
struct FieldCodec<Vector2> {
    static bool Read(const Json& j, Vector2& out, LoadContext& ctx);
};
template <>
struct FieldCodec<Vector3> {
    static bool Read(const Json& j, Vector3& out, LoadContext& ctx);
};
template <>
struct FieldCodec<Color> {
    static bool Read(const Json& j, Color& out, LoadContext& ctx);
};
template <>
struct FieldCodec<Gradient> {
    static bool Read(const Json& j, Gradient& out, LoadContext& ctx);
};
template <>
struct FieldCodec<Layer> {
    static bool Read(const Json& j, Layer& out, LoadContext& ctx);
};
template <>
struct FieldCodec<LayerMask> {
    static bool Read(const Json& j, LayerMask& out, LoadContext& ctx);
};

template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Read(const Json& j, E& out, LoadContext& ctx) {
        if (!j.is_string()) {
            ctx.Fail("expected the name of a value, got " + JsonExcerpt(j));
            return false;
        }
        for (auto& [n, v] : EnumNames<E>::names) {
            if (n == j.get<std::string>()) {
                out = v;
                return true;
            }
        }
        std::string known;
        for (auto& [n, v] : EnumNames<E>::names) known += (known.empty() ? "" : ", ") + n;
        ctx.Fail("unknown value " + JsonExcerpt(j) + " (known: " + known + ")");
        return false;
    }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
    static bool Read(const Json& j, std::vector<T>& out, LoadContext& ctx) {
        if (!j.is_array()) {
            ctx.Fail("expected a list, got " + JsonExcerpt(j));
            return false;
        }
        // Sized once: deferred reference resolution keeps the element addresses.
        out.clear();
        out.resize(j.size());
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) ok = FieldCodec<T>::Read(j[i], out[i], ctx) && ok;
        return ok;
    }
    static void Copy(const std::vector<T>& from, std::vector<T>& to, const CopyTargets& targets) {
        if constexpr (CodecCopies<T>) {
            to.clear();
            to.resize(from.size());
            for (size_t i = 0; i < from.size(); ++i) FieldCodec<T>::Copy(from[i], to[i], targets);
        } else {
            to = from;
        }
    }
};

// Object, transform and component references: {"ref": "Path/From/Root"}; null leaves them unset.
namespace detail {
bool ReadRefPath(const Json& j, std::string& path, LoadContext& ctx);
// The path inside `j`, which must outlive its use.
bool ReadRefPathView(const Json& j, std::string_view& path, LoadContext& ctx);
void FailOutOfRange(LoadContext& ctx, double value, const FieldLimits& limits);
void FailTooMany(LoadContext& ctx, std::size_t count, const FieldLimits& limits);

template <typename M>
bool WithinLimits(const M& value, const FieldLimits& limits, LoadContext& ctx) {
    auto number = [&](double v) {
        if (v >= limits.min && v <= limits.max) return true;
        FailOutOfRange(ctx, v, limits);
        return false;
    };
    if constexpr (std::is_same_v<M, float> || std::is_same_v<M, int>) {
        return number(static_cast<double>(value));
    } else if constexpr (std::is_same_v<M, Vector2>) {
        return number(value.x) && number(value.y);
    } else if constexpr (std::is_same_v<M, Vector3>) {
        return number(value.x) && number(value.y) && number(value.z);
    } else {
        static_assert(std::is_same_v<M, std::vector<typename M::value_type>>,
                      "limits apply to numbers, vectors and lists of them");
        if (value.size() > limits.maxCount) {
            FailTooMany(ctx, value.size(), limits);
            return false;
        }
        for (const auto& element : value)
            if (!WithinLimits(element, limits, ctx)) return false;
        return true;
    }
}
}  // namespace detail

template <typename T>
struct FieldCodec<Ref<T>> {
    static void Resolve(LoadContext& c, void* target, std::string_view path, const std::string& where) {
        auto* out = static_cast<Ref<T>*>(target);
        GameObject* go = c.resolve ? c.resolve(path) : nullptr;
        if (!go) {
            c.FailAt(where, "reference '" + std::string(path) + "' names no object in this file");
            return;
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            *out = go;
        } else if constexpr (std::is_same_v<T, Transform>) {
            *out = go->transform();
        } else {
            T* comp = go->GetComponent<T>();
            if (!comp) {
                c.FailAt(where, "object '" + std::string(path) + "' has no component of the referenced type");
                return;
            }
            *out = comp;
        }
    }
    static bool Read(const Json& j, Ref<T>& out, LoadContext& ctx) {
        if (j.is_null()) {
            out.Reset();
            return true;
        }
        std::string_view path;
        if (!detail::ReadRefPathView(j, path, ctx)) return false;
        ctx.deferredRefs.push_back({&Resolve, &out, path, ctx.KeepPlace(), ctx.deferred.size()});
        return true;
    }
    static void Copy(const Ref<T>& from, Ref<T>& to, const CopyTargets& targets) {
        if (T* original = from.Get())
            to = targets.Of(original);
        else
            to.Reset();
    }
};

// ---- registration ----------------------------------------------------------------------------

template <typename P>
bool DecodeArg(const Json& j, P& out);
template <> bool DecodeArg<bool>(const Json& j, bool& out);
template <> bool DecodeArg<int>(const Json& j, int& out);
template <> bool DecodeArg<float>(const Json& j, float& out);
template <> bool DecodeArg<std::string>(const Json& j, std::string& out);

template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    template <typename M, typename C>
    TypeBuilder& Field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the field must belong to the registered type or a base");
        _info.fields.push_back({name,
                                [member](Component& c, const Json& j, LoadContext& ctx) {
                                    return FieldCodec<M>::Read(j, static_cast<T&>(c).*member, ctx);
                                },
                                Copier<M>(member)});
        return *this;
    }

    template <typename M, typename C>
    TypeBuilder& Field(const char* name, M C::*member, FieldLimits limits) {
        static_assert(std::is_base_of_v<C, T>, "the field must belong to the registered type or a base");
        _info.fields.push_back({name,
                                [member, limits](Component& c, const Json& j, LoadContext& ctx) {
                                    M& field = static_cast<T&>(c).*member;
                                    M value = field;
                                    if (!FieldCodec<M>::Read(j, value, ctx)) return false;
                                    if (!detail::WithinLimits(value, limits, ctx)) return false;
                                    field = std::move(value);
                                    return true;
                                },
                                Copier<M>(member)});
        return *this;
    }

    template <typename C, typename R, typename... P>
    TypeBuilder& Method(const char* name, R (C::*method)(P...)) {
        static_assert(std::is_base_of_v<C, T>, "the method must belong to the registered type or a base");
        MethodInfo m;
        m.name = name;
        m.arity = static_cast<int>(sizeof...(P));
        m.invoke = [method](Component& c, const std::vector<Json>& args) -> std::string {
            if (args.size() != sizeof...(P)) return "expects " + std::to_string(sizeof...(P)) + " argument(s)";
            return Call(static_cast<T&>(c), method, args, std::index_sequence_for<P...>{});
        };
        _info.methods.push_back(std::move(m));
        return *this;
    }

    // Fields and methods of a registered base type, so subclasses need not repeat them.
    template <typename B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        const TypeInfo* base = TypeRegistry::Get().Find(typeid(B));
        if (base) {
            _info.fields.insert(_info.fields.begin(), base->fields.begin(), base->fields.end());
            _info.methods.insert(_info.methods.begin(), base->methods.begin(), base->methods.end());
        }
        return *this;
    }

private:
    template <typename M, typename C>
    static auto Copier(M C::*member) {
        return [member](const Component& from, Component& to, const CopyTargets& targets) {
            CopyField(static_cast<const T&>(from).*member, static_cast<T&>(to).*member, targets);
        };
    }
    template <typename C, typename R, typename... P, size_t... I>
    static std::string Call(T& obj, R (C::*method)(P...), const std::vector<Json>& args, std::index_sequence<I...>) {
        std::tuple<std::decay_t<P>...> values;
        bool ok = (DecodeArg(args[I], std::get<I>(values)) && ...);
        if (!ok) return "argument of the wrong type";
        (obj.*method)(std::get<I>(values)...);
        return {};
    }
    TypeInfo& _info;
};

template <typename T>
TypeBuilder<T> Register(const char* name) {
    static_assert(std::is_base_of_v<Component, T>);
    TypeInfo info;
    info.name = name;
    info.type = typeid(T);
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    }
    info.isTransform = std::is_base_of_v<Transform, T>;
    return TypeBuilder<T>(TypeRegistry::Get().Add(std::move(info)));
}

// Registers the engine's own component types; each module folder has one such function.
void RegisterEngineTypes();

}  // namespace engine
