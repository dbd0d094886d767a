// A named node of the scene: tag, layer, active flag, one transform and an ordered list of
// components. Objects are owned by the engine; everything else holds Ref<GameObject>.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace engine {

class Engine;

// The component as a T, or null. A final component class has no subclasses, so a look at the exact
// type answers; a failing dynamic_cast walks the class tree of every component it is asked about,
// and contact handlers ask on every contact.
template <typename T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>)
        return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}

class GameObject : public Object {
public:
    // A name longer than a string holds in itself takes a buffer kept from an object that died
    // (ObjectMemory): shots and drops named after their template are made without the heap.
    explicit GameObject(std::string_view name = "GameObject");
    // An object whose transform is a subclass (a UI rect transform).
    GameObject(std::string_view name, std::unique_ptr<Transform> transform);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";

    Transform* transform() const { return _transform; }
    int layer() const { return _layer; }
    void SetLayer(int layer);
    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool CompareTag(const std::string& t) const { return tag == t; }
    bool IsMarkedForDestroy() const { return _destroyMarked; }
    bool IsInWorld() const { return _inWorld; }

    template <typename T, typename... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    // Adds an already constructed component (from the reflection registry).
    Component* AttachComponent(std::unique_ptr<Component> component);

    template <typename T> T* GetComponent() const {
        for (auto& c : _components)
            if (!c->_destroyMarked)
                if (auto* t = ComponentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <typename T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (!c->_destroyMarked)
                if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
        return out;
    }
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : _transform->children())
            if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // The same into `out` (appended), so a caller can keep one list for many calls.
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        CollectInChildren<T>(out, includeInactive);
    }
    template <typename T> T* GetComponentInParent() const {
        for (Transform* t = _transform; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const PooledVector<std::unique_ptr<Component>>& components() const { return _components; }

    // First active object with this name, in creation order.
    static GameObject* Find(const std::string& name);

private:
    friend class Engine;
    friend struct DataBuilder;
    friend class Transform;
    template <typename T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (auto& c : _components)
            if (!c->_destroyMarked)
                if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
        for (Transform* child : _transform->children())
            child->gameObject()->CollectInChildren<T>(out, includeInactive);
    }
    void OnParentChanged();

    Transform* _transform = nullptr;
    PooledVector<std::unique_ptr<Component>> _components;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _inWorld = false;
    bool _destroyMarked = false;
    bool _persistent = false;
};

template <typename T> T* Component::GetComponent() const { return _gameObject->GetComponent<T>(); }
template <typename T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <typename T> T* Component::GetComponentInParent() const { return _gameObject->GetComponentInParent<T>(); }
template <typename T> std::vector<T*> Component::GetComponents() const { return _gameObject->GetComponents<T>(); }
template <typename T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
