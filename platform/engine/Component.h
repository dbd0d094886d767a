// Components attach behaviour to game objects. Behaviour carries the callbacks the frame loop,
// the physics step and the contact dispatcher call.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;
struct TypeInfo;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    template <typename T> T* GetComponent() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent() const;
    template <typename T> std::vector<T*> GetComponents() const;
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Registered type name ("Transform" until a registry says otherwise).
    const std::string& TypeName() const;
    bool IsMarkedForDestroy() const { return _destroyMarked; }

    // Lifecycle hooks every component has; behaviours add the rest.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnValidate() {}

    bool IsBehaviour() const { return _isBehaviour; }
    // Whether the component takes part (enabled and on an object active in the hierarchy).
    bool isActiveAndEnabled() const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Engine;
    friend class Behaviour;
    GameObject* _gameObject = nullptr;
    bool _isBehaviour = false;
    bool _awoken = false;
    bool _enabledCalled = false;
    bool _started = false;
    bool _startQueued = false;
    bool _destroyMarked = false;
    bool _destroyDone = false;
};

class Behaviour : public Component {
public:
    Behaviour() { _isBehaviour = true; }
    ~Behaviour() override;
    bool enabled() const { return _enabled; }
    void SetEnabled(bool value);

    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}
    virtual void OnApplicationPause(bool) {}
    // Behaviours that never use FixedUpdate, Update or LateUpdate (colliders, renderers) return
    // false so the frame loop does not visit them.
    virtual bool UsesFrameCallbacks() const { return true; }

    // Runs the routine's first step at once; later steps resume in the frame loop.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // Which contact callbacks the class overrides (bits of ContactCallback); the contact dispatcher
    // skips behaviours that take none of the one it delivers. All are assumed until the engine
    // has looked at the class.
    enum ContactCallback : unsigned char {
        COLLISION_ENTER = 1,
        COLLISION_EXIT = 2,
        TRIGGER_ENTER = 4,
        TRIGGER_EXIT = 8,
    };
    bool TakesContact(ContactCallback callback) const { return _contactCallbacks & callback; }

private:
    friend class Engine;
    friend class Component;
    friend class RoutineScheduler;
    bool _enabled = true;
    // Routines of this behaviour not yet stopped or ended; stopping them is free when there are none.
    int _routineCount = 0;
    bool _listed = false;
    unsigned char _contactCallbacks = COLLISION_ENTER | COLLISION_EXIT | TRIGGER_ENTER | TRIGGER_EXIT;
};

}  // namespace engine
