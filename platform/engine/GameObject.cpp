/*
 * Builds and tears down a scene object around its transform and passes later changes on. Outside
 * the world the setters touch only the object's own fields; once `_inWorld` is set,
 * Engine::Current() is told of attached components and of changes to active state, layer or
 * parent.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Engine.h"

namespace engine {

GameObject::GameObject(std::string_view n) : GameObject(n, std::make_unique<Transform>()) {}

GameObject::GameObject(std::string_view n, std::unique_ptr<Transform> t) {
    ObjectMemory::AssignText(name, n);
    // Taken before the move below empties `t`. The transform goes in first, so the destructor,
    // popping from the back, reaches it last.
    _transform = t.get();
    _transform->_gameObject = this;
    _components.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components go before the object so their destructors can still read it.
    while (!_components.empty()) _components.pop_back();
    ObjectMemory::KeepText(name);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->_gameObject = this;
    _components.push_back(std::move(component));
    if (_inWorld) Engine::Current().OnComponentAttached(*raw);
    return raw;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    if (_inWorld) {
        Engine::Current().OnActiveChanged(*this);
    } else {
        // Recomputes this object only, not its children: switched on under an inactive parent, it
        // stays inactive in the hierarchy.
        Transform* p = _transform->parent();
        _activeInHierarchy = _activeSelf && (!p || p->gameObject()->_activeInHierarchy);
    }
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31 || layer == _layer) return;
    _layer = layer;
    if (_inWorld) Engine::Current().OnLayerChanged(*this);
}

void GameObject::OnParentChanged() {
    if (_inWorld) Engine::Current().OnActiveChanged(*this);
}

GameObject* GameObject::Find(const std::string& name) { return Engine::Current().Find(name); }

}  // namespace engine
