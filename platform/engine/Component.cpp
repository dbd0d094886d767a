/*
 * Implements what components share: access to their object, their type name, their active state,
 * and coroutines for behaviours. Object queries go through the owning game object, while enabling
 * and coroutines are passed to the current Engine. A behaviour can outlive the engine, so the
 * calls that stop coroutines first check that it exists.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"

namespace engine {

Transform* Component::transform() const { return _gameObject ? _gameObject->transform() : nullptr; }
// Needs an attached object, as tag() does; transform() and CompareTag also accept a detached
// component.
const std::string& Component::name() const { return _gameObject->name; }
const std::string& Component::tag() const { return _gameObject->tag; }
bool Component::CompareTag(const std::string& t) const { return _gameObject && _gameObject->tag == t; }

const std::string& Component::TypeName() const {
    static const std::string unknown = "Component";
    // typeid on the dereferenced pointer gives the most derived type, so a subclass gets its own
    // registered name.
    const TypeInfo* info = TypeRegistry::Get().Find(typeid(*this));
    return info ? info->name : unknown;
}

bool Component::isActiveAndEnabled() const {
    if (!_gameObject || !_gameObject->activeInHierarchy()) return false;
    if (IsBehaviour()) return static_cast<const Behaviour*>(this)->enabled();
    return true;
}

void Behaviour::SetEnabled(bool value) {
    if (_enabled == value) return;
    _enabled = value;
    // Outside the world only the flag changes, with no notice to the engine.
    if (gameObject() && gameObject()->IsInWorld()) Engine::Current().OnBehaviourEnabledChanged(*this);
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    // Release hands over the coroutine handle, so from here it must be either destroyed or given
    // to the engine.
    auto h = routine.Release();
    if (!h) return {};
    if (!gameObject() || !gameObject()->activeInHierarchy()) {
        // Routines cannot run on an inactive object; drop it like the engines we mirror do.
        h.destroy();
        return {};
    }
    return Engine::Current().Routines().Start(this, h);
}

void Behaviour::StopCoroutine(const RoutineHandle& handle) {
    if (handle.IsRunning() && Engine::Exists()) Engine::Current().Routines().Stop(handle);
}

// The engine stops a behaviour's routines when it dies; this covers one destroyed by other means.
Behaviour::~Behaviour() {
    if (_routineCount > 0 && Engine::Exists()) Engine::Current().Routines().StopAll(this);
}

void Behaviour::StopAllCoroutines() {
    if (Engine::Exists()) Engine::Current().Routines().StopAll(this);
}

}  // namespace engine
