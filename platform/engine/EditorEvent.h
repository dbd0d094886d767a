// Editor events: lists of calls configured in data (target object, component type, method, constant
// arguments, or the object's SetActive) plus listeners added by code at run time.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Reflection.h"

namespace engine {

struct PersistentCall {
    std::string targetPath;
    Ref<GameObject> target;
    std::string component;  // empty for GameObject.SetActive
    std::string method;
    std::vector<Json> args;
};

class EditorEventBase {
public:
    std::vector<PersistentCall> calls;
    int GetPersistentEventCount() const { return static_cast<int>(calls.size()); }

protected:
    // `dynamicArg` fills in for a call configured without arguments whose method takes one.
    void InvokePersistent(const Json* dynamicArg) const;
};

template <typename... Args>
class EditorEvent : public EditorEventBase {
public:
    using Id = typename Event<Args...>::Id;
    Id AddListener(std::function<void(Args...)> fn, const Object* owner = nullptr) {
        return _runtime.Subscribe(std::move(fn), owner);
    }
    void RemoveListener(Id id) { _runtime.Unsubscribe(id); }
    void RemoveAllListeners() { _runtime.Clear(); }
    int RuntimeListenerCount() const { return _runtime.Count(); }

    void Invoke(Args... args) {
        if constexpr (sizeof...(Args) == 0) {
            InvokePersistent(nullptr);
        } else {
            static_assert(sizeof...(Args) == 1, "editor events carry at most one argument");
            Json dynamic = Json(args...);
            InvokePersistent(&dynamic);
        }
        _runtime.Invoke(args...);
    }

private:
    Event<Args...> _runtime;
};

namespace detail {
bool ReadEditorEvent(const Json& j, EditorEventBase& out, LoadContext& ctx);
void CopyEditorEvent(const EditorEventBase& from, EditorEventBase& to, const CopyTargets& targets);
}  // namespace detail

template <typename... Args>
struct FieldCodec<EditorEvent<Args...>> {
    static bool Read(const Json& j, EditorEvent<Args...>& out, LoadContext& ctx) {
        return detail::ReadEditorEvent(j, out, ctx);
    }
    // The calls configured in data, their targets in the copy; listeners added by code stay behind.
    static void Copy(const EditorEvent<Args...>& from, EditorEvent<Args...>& to, const CopyTargets& targets) {
        detail::CopyEditorEvent(from, to, targets);
    }
};

}  // namespace engine
