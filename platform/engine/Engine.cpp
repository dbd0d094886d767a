/*
 * Runs the world's frame loop and carries its objects from adoption to destruction. Frame samples
 * input, runs the fixed steps, then pending Starts, updates, routines, tweens, late updates and
 * rendering, and leaves destruction and scene loads to the end. Objects enter as bundles through
 * Adopt, which also lists their behaviours by the callbacks they override, so the loops skip empty
 * ones. Destroying sets marks, and ProcessDestroyed later runs the last callbacks and frees the
 * memory. The free functions at the bottom reach the engine through a shared static pointer.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/engine/Log.h"
#include "platform/engine/ObjectMemory.h"
#include "platform/engine/ProjectSettings.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {
// The first non-empty source wins: the configured path, the environment variable, then the folder
// set at build time. A variable set to an empty string counts as unset.
std::string ResolveAssetsDir(const std::string& configured) {
    if (!configured.empty()) return configured;
    if (const char* env = std::getenv("INKWARD_ASSETS"); env && *env) return env;
    return INKWARD_ASSETS_DIR;
}

// Whether the class of `object` overrides the callback. GCC can read the function a virtual call on
// an object would reach (its bound member function extension); with other compilers every object
// counts as overriding, and the empty callbacks are called.
template <typename Base, typename... Args>
bool Overrides(Base& object, void (Base::*callback)(Args...)) {
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
#pragma GCC diagnostic ignored "-Wpedantic"
    using Function = void (*)(Base*, Args...);
    // A plain Base gives the address of the default callback to compare with. It is static, so it
    // is built once per Base and argument list, and Base must be default constructible and not
    // abstract.
    static Base plain;
    // Both expressions resolve the callback through the object's own virtual table, so an override
    // anywhere in the class chain gives a different address.
    return reinterpret_cast<Function>(object.*callback) != reinterpret_cast<Function>(plain.*callback);
#pragma GCC diagnostic pop
#else
    (void)object;
    (void)callback;
    return true;
#endif
}
}  // namespace

Engine::Engine(EngineConfig config) : _assetsDir(ResolveAssetsDir(config.assetsDir)) {
    if (s_current) {
        Log::Error("A second engine was created while one exists; the new one takes over");
    }
    s_current = this;
    auto& settings = ProjectSettings::Get();
    // Settings are shared by the whole process, so values left by an earlier engine are reset
    // before the project file, which may be absent, is read.
    settings.ResetToDefaults();
    std::string settingsPath = _assetsDir + "/settings/project.json";
    if (std::filesystem::exists(settingsPath)) settings.Load(settingsPath);
    // A positive config value beats the project setting; zero or less falls back to it. This has
    // to follow the settings load and precede Time::Reset, which takes the chosen step.
    _fixedStepSeconds = config.fixedStep > 0 ? config.fixedStep : settings.fixedTimestep;
    _maxFixedSteps = config.maxFixedStepsPerFrame > 0 ? config.maxFixedStepsPerFrame : settings.maxFixedStepsPerFrame;
    Time::Reset(_fixedStepSeconds);
    Resources::ClearCache();
    // Shots and drops die by the dozen while hazards run: the lists their deaths pass through are
    // sized for that up front rather than grown in those frames.
    _dyingScratch.reserve(256);
    _dyingComponentsScratch.reserve(64);
    _freedScratch.reserve(256);
    _childrenScratch.reserve(64);
}

// Objects go through the normal destruction path while the modules and the current-engine pointer
// still exist, so their OnDisable and OnDestroy can use both. The hook lists are emptied before
// the modules they point to, and modules go in reverse order of registration, so a later one can
// still rely on an earlier one.
Engine::~Engine() {
    _shuttingDown = true;
    for (auto& o : _objects) MarkForDestroy(*o);
    ProcessDestroyed();
    _routines.Clear();
    _moduleHooks = {};
    while (!_modules.empty()) _modules.pop_back();
    Resources::ClearCache();
    // A newer engine may have taken over the pointer, in which case it has to stay as it is.
    if (s_current == this) s_current = nullptr;
}

// Aborts instead of returning null, so callers need no check. Code that may run without an engine
// asks Exists() first.
Engine& Engine::Current() {
    if (!s_current) {
        Log::Error("The engine was used before it was created");
        std::abort();
    }
    return *s_current;
}

void Engine::Frame(float unscaledDt) {
    if (unscaledDt < 0) unscaledDt = 0;
    // Long stalls (a debugger, a blocked window) must not turn into a burst of game time.
    const float clamped = std::min(unscaledDt, 1.0f / 3.0f);
    // Only game time uses the clamped length. At time scale 1, a 2 s stall moves s_time on by 1/3
    // s but s_unscaledTime and s_realtime by the full 2 s.
    Time::s_unscaledDeltaTime = unscaledDt;
    Time::s_deltaTime = clamped * Time::s_timeScale;
    Time::s_time += Time::s_deltaTime;
    Time::s_unscaledTime += unscaledDt;
    Time::s_realtime += unscaledDt;
    ++Time::s_frameCount;

    for (EngineModule* m : _moduleHooks.sampleInput) m->SampleInput();
    RunFixedSteps();
    // Starts follow the fixed steps, so a newly enabled behaviour gets its Start and first Update
    // in the same frame, while its first FixedUpdate waits for a later frame.
    RunStarts();

    ForEachFrameBehaviour(_updates, [](Behaviour& b) { b.Update(); });

    _routines.ResumeFrame();
    for (EngineModule* m : _moduleHooks.advanceTweens) m->AdvanceTweens(Time::s_deltaTime, unscaledDt);

    ForEachFrameBehaviour(_lateUpdates, [](Behaviour& b) { b.LateUpdate(); });

    for (EngineModule* m : _moduleHooks.render) m->Render(FixedInterpolation());

    // Delayed destroys that are due get their marks first, so ProcessDestroyed takes them in this
    // same frame. The scene load comes last, after the modules' end-of-frame hooks have run
    // against the old scene.
    ProcessDelayedDestroys();
    ProcessDestroyed();
    for (EngineModule* m : _moduleHooks.endOfFrame) m->EndOfFrame();
    ApplySceneLoad();
}

// Walks by index because a callback may add behaviours and move the list's storage. The flags are
// read right before the call, so a behaviour disabled by an earlier one is skipped in the same
// pass. One that is merely marked for destruction still gets its callbacks until ProcessDestroyed
// runs.
template <typename F>
void Engine::ForEachFrameBehaviour(const std::vector<Behaviour*>& list, F&& call) {
    // Behaviours added during the pass wait for the next one; their Start has not run yet anyway.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (b->_started && b->_enabled && !b->_destroyDone && b->_gameObject->_activeInHierarchy) call(*b);
    }
}

void Engine::ListForFrames(Component& c) {
    if (!c.IsBehaviour()) return;
    auto& b = static_cast<Behaviour&>(c);
    // A second entry in a list would run the callback twice per pass, so a behaviour is listed
    // once, whether it comes through Adopt or OnComponentAttached.
    if (b._listed) return;
    b._listed = true;
    // Worked out before the early return below, so a behaviour that opts out of frame callbacks
    // still has its contact mask.
    b._contactCallbacks = (Overrides(b, &Behaviour::OnCollisionEnter2D) ? Behaviour::COLLISION_ENTER : 0) |
                          (Overrides(b, &Behaviour::OnCollisionExit2D) ? Behaviour::COLLISION_EXIT : 0) |
                          (Overrides(b, &Behaviour::OnTriggerEnter2D) ? Behaviour::TRIGGER_ENTER : 0) |
                          (Overrides(b, &Behaviour::OnTriggerExit2D) ? Behaviour::TRIGGER_EXIT : 0);
    if (!b.UsesFrameCallbacks()) return;
    if (Overrides(b, &Behaviour::FixedUpdate)) _fixedUpdates.push_back(&b);
    if (Overrides(b, &Behaviour::Update)) _updates.push_back(&b);
    if (Overrides(b, &Behaviour::LateUpdate)) _lateUpdates.push_back(&b);
}

// Overrides are looked up once, at registration, and the lists keep registration order. Layer and
// scene hooks have no list; they are called on all modules.
void Engine::ListModuleHooks(EngineModule& m) {
    if (Overrides(m, &EngineModule::SampleInput)) _moduleHooks.sampleInput.push_back(&m);
    if (Overrides(m, &EngineModule::FixedStep)) _moduleHooks.fixedStep.push_back(&m);
    if (Overrides(m, &EngineModule::AdvanceTweens)) _moduleHooks.advanceTweens.push_back(&m);
    if (Overrides(m, &EngineModule::Render)) _moduleHooks.render.push_back(&m);
    if (Overrides(m, &EngineModule::EndOfFrame)) _moduleHooks.endOfFrame.push_back(&m);
}

void Engine::RunFor(float seconds, float frameDt) {
    // The small allowance keeps rounding in the summed time from adding a frame. From time 0,
    // RunFor(1, 0.25f) runs four frames, and RunFor(1, 0.3f) also runs four, ending at about 1.2
    // s. frameDt must be positive, as the loop ends only when unscaled time moves on.
    const double end = Time::s_unscaledTime + seconds - 1e-9;
    while (Time::s_unscaledTime < end) Frame(frameDt);
}

// Turns game time into whole steps and keeps the rest. With a 0.02 s step, a 0.05 s frame on an
// empty accumulator runs two steps and leaves 0.01 s, so rendering interpolates at 0.5.
void Engine::RunFixedSteps() {
    _accumulator += Time::s_deltaTime;
    int steps = 0;
    while (_accumulator + 1e-6f >= _fixedStepSeconds && steps < _maxFixedSteps) {
        if (_fixedStepProbe) _fixedStepProbe(_fixedStepProbeContext, true);
        Time::s_inFixedStep = true;
        Time::s_fixedTime += _fixedStepSeconds;
        ForEachFrameBehaviour(_fixedUpdates, [](Behaviour& b) { b.FixedUpdate(); });
        for (EngineModule* m : _moduleHooks.fixedStep) m->FixedStep(_fixedStepSeconds);
        // Cleared before the fixed-step routines resume, so the flag covers FixedUpdate and the
        // module steps but not those routines.
        Time::s_inFixedStep = false;
        _routines.ResumeFixed();
        if (_fixedStepProbe) _fixedStepProbe(_fixedStepProbeContext, false);
        _accumulator -= _fixedStepSeconds;
        ++steps;
    }
    // Time beyond the step limit is dropped, not owed to later frames. With 0.02 s steps and a
    // limit of five, a 1/3 s frame runs 0.1 s, and of the 0.233 s left about 0.013 s is kept. This
    // holds the interpolation factor at 1 or below.
    if (_accumulator > _fixedStepSeconds) _accumulator = std::fmod(_accumulator, _fixedStepSeconds);
    // The tolerance in the loop can let a step run a hair early, which leaves a tiny negative
    // remainder.
    if (_accumulator < 0) _accumulator = 0;
}

void Engine::RunStarts() {
    // Starts queued by other Starts run in the same pass, so every pending Start precedes Update.
    for (size_t i = 0; i < _pendingStarts.size(); ++i) {
        Behaviour* b = _pendingStarts[i].Get();
        if (!b) continue;
        // Cleared even when the Start is skipped below, so a behaviour disabled before its Start
        // can be queued again when it is next enabled.
        b->_startQueued = false;
        if (b->_started || b->_destroyDone || !b->isActiveAndEnabled()) continue;
        // Set before the call, so a behaviour that switches itself off and on inside Start is not
        // queued a second time.
        b->_started = true;
        b->Start();
    }
    _pendingStarts.clear();
}

GameObject* Engine::CreateGameObject(std::string name, Transform* parent) {
    ObjectBundle bundle;
    bundle.objects.push_back(std::make_unique<GameObject>(std::move(name)));
    return Adopt(std::move(bundle), parent);
}

// Works in three passes: take ownership and list behaviours, work out activity, then run
// callbacks. The first Awake therefore finds the whole tree in the world with its activity flags
// set.
GameObject* Engine::Adopt(ObjectBundle bundle, Transform* parent) {
    if (bundle.objects.empty()) return nullptr;
    GameObject* root = bundle.root();
    if (parent) root->_transform->SetParent(parent, false);
    // The bundle's objects are the run of the object list from `first` on; objects made by their
    // Awake are appended after it, and nothing leaves the list before the end of the frame.
    const size_t first = _objects.size(), count = bundle.objects.size();
    for (auto& o : bundle.objects) {
        o->_inWorld = true;
        for (auto& c : o->_components) ListForFrames(*c);
        _objects.push_back(std::move(o));
    }
    // Bundles are in pre-order, so a parent's flag is ready when its children read it; the root
    // reads the flag of the parent passed in.
    for (size_t i = first; i < first + count; ++i) {
        GameObject* o = _objects[i].get();
        Transform* p = o->_transform->parent();
        o->_activeInHierarchy = o->_activeSelf && (!p || p->gameObject()->_activeInHierarchy);
    }
    // Activity is checked again for each object and component, because an Awake or OnEnable may
    // deactivate this object or one further down the tree. Indices are used since callbacks may
    // also grow both lists.
    for (size_t i = first; i < first + count && i < _objects.size(); ++i) {
        GameObject* o = _objects[i].get();
        if (!o->_activeInHierarchy) continue;
        for (size_t k = 0; k < o->_components.size() && o->_activeInHierarchy; ++k)
            AwakeAndEnable(*o->_components[k]);
    }
    return root;
}

// Awake runs once, when the object is first active, even for a disabled behaviour; OnEnable also
// needs the behaviour enabled. Both flags are set before their callbacks, so a nested call from
// inside one does not repeat it.
void Engine::AwakeAndEnable(Component& c) {
    if (c._destroyDone) return;
    if (!c._awoken) {
        c._awoken = true;
        c.Awake();
    }
    GameObject* o = c._gameObject;
    // Checked after Awake, which may have deactivated the object or already brought about OnEnable
    // through a nested call.
    if (!o->_activeInHierarchy || c._enabledCalled) return;
    if (c.IsBehaviour() && !static_cast<Behaviour&>(c)._enabled) return;
    c._enabledCalled = true;
    c.OnEnable();
    // Start is queued for the next RunStarts, not called here. The two flags hold a behaviour
    // toggled off and on before then to a single entry.
    if (c.IsBehaviour() && !c._started && !c._startQueued) {
        c._startQueued = true;
        _pendingStarts.emplace_back(static_cast<Behaviour*>(&c));
    }
}

// Pairs OnDisable with an earlier OnEnable, so deactivating an object and then destroying it gives
// one call, and a component that was not enabled gets none.
void Engine::Disable(Component& c) {
    if (!c._enabledCalled) return;
    c._enabledCalled = false;
    c.OnDisable();
}

// On an inactive object Awake waits until RefreshActiveRecursive finds the object active.
void Engine::OnComponentAttached(Component& c) {
    ListForFrames(c);
    if (c._gameObject->_activeInHierarchy) AwakeAndEnable(c);
}

void Engine::OnBehaviourEnabledChanged(Behaviour& b) {
    if (b._enabled) {
        if (b._gameObject->_activeInHierarchy) AwakeAndEnable(b);
    } else {
        // Unlike deactivating the object, disabling a behaviour does not call StopAll on its
        // routines.
        Disable(b);
    }
}

void Engine::RefreshActiveRecursive(GameObject& o, bool parentActive) {
    const bool now = o._activeSelf && parentActive;
    const bool was = o._activeInHierarchy;
    // Stored before the callbacks, so they read the new state, and a nested SetActive compares
    // against it.
    o._activeInHierarchy = now;
    if (now && !was) {
        for (size_t k = 0; k < o._components.size() && o._activeInHierarchy; ++k) AwakeAndEnable(*o._components[k]);
    } else if (!now && was) {
        for (size_t k = 0; k < o._components.size(); ++k) {
            Component& c = *o._components[k];
            Disable(c);
            if (c.IsBehaviour()) _routines.StopAll(static_cast<Behaviour*>(&c));
        }
    }
    // Children are visited after the object's own callbacks, which may have re-parented them: the
    // list as it stands now goes on the end of the scratch list, and nested visits stack above it.
    const auto& children = o._transform->children();
    const size_t first = _childrenScratch.size();
    _childrenScratch.insert(_childrenScratch.end(), children.begin(), children.end());
    // Nested visits trim their own entries before returning, so the end of the list is again the
    // end of this object's children. Indexing is needed because those visits may move the storage.
    for (size_t i = first; i < _childrenScratch.size(); ++i)
        RefreshActiveRecursive(*_childrenScratch[i]->gameObject(), o._activeInHierarchy);
    _childrenScratch.resize(first);
}

// An object without a parent counts as having an active one. Under an inactive parent, switching
// an object on changes nothing in the hierarchy until that parent becomes active.
void Engine::OnActiveChanged(GameObject& object) {
    Transform* p = object._transform->parent();
    RefreshActiveRecursive(object, !p || p->gameObject()->_activeInHierarchy);
}

void Engine::OnLayerChanged(GameObject& object) {
    for (auto& m : _modules) m->OnLayerChanged(object);
}

void Engine::MarkForDestroy(GameObject& object) {
    if (object._destroyMarked) return;
    object._destroyMarked = true;
    _anyDestroyMarked = true;
    for (Transform* child : object._transform->children()) MarkForDestroy(*child->gameObject());
}

void Engine::Destroy(GameObject* object, float delaySeconds) {
    if (!object || !object->_inWorld) return;
    if (delaySeconds > 0) {
        // The delay is counted in game time, so it stretches with a slow time scale and stands
        // still at zero. A Ref is kept because the object may be gone before the delay ends.
        _delayedDestroys.push_back({Ref<GameObject>(object), Time::s_time + delaySeconds});
        return;
    }
    MarkForDestroy(*object);
}

void Engine::Destroy(Component* component) {
    if (!component || component->_destroyMarked) return;
    if (component == component->_gameObject->_transform) {
        Log::Error("A transform cannot be destroyed on its own; destroy its object instead");
        return;
    }
    // The component stays in its object's list for now, so loops running over that list are not
    // disturbed.
    component->_destroyMarked = true;
    _anyDestroyMarked = true;
}

void Engine::ProcessDelayedDestroys() {
    if (_delayedDestroys.empty()) return;
    std::erase_if(_delayedDestroys, [this](const DelayedDestroy& d) {
        GameObject* o = d.object.Get();
        if (!o) return true;
        // The slack keeps rounding from holding a due entry over for another frame.
        if (Time::s_time + 1e-9 < d.at) return false;
        MarkForDestroy(*o);
        return true;
    });
}

void Engine::ProcessDestroyed() {
    while (_anyDestroyMarked) {
        _anyDestroyMarked = false;
        // Lists kept from frame to frame (taken out while in use, so a nested call is safe), so
        // a frame in which shots and drops die allocates nothing for them.
        std::vector<GameObject*> dying = std::move(_dyingScratch);
        std::vector<Component*> dyingComponents = std::move(_dyingComponentsScratch);
        dying.clear();
        dyingComponents.clear();
        for (auto& o : _objects) {
            // Components of a dying object are not collected on their own, as the loop over dying
            // objects handles them.
            if (o->_destroyMarked) {
                dying.push_back(o.get());
                continue;
            }
            for (auto& c : o->_components)
                if (c->_destroyMarked && !c->_destroyDone) dyingComponents.push_back(c.get());
        }
        for (Component* c : dyingComponents) {
            // Set before the callbacks, because AwakeAndEnable refuses a component with this flag
            // and so cannot revive it from inside them.
            c->_destroyDone = true;
            Disable(*c);
            if (c->IsBehaviour()) _routines.StopAll(static_cast<Behaviour*>(c));
            // OnDestroy answers Awake: a component whose object was never active gets neither.
            if (c->_awoken) c->OnDestroy();
        }
        for (GameObject* o : dying) {
            for (size_t k = 0; k < o->_components.size(); ++k) {
                Component& c = *o->_components[k];
                if (c._destroyDone) continue;
                c._destroyDone = true;
                Disable(c);
                if (c.IsBehaviour()) _routines.StopAll(static_cast<Behaviour*>(&c));
                if (c._awoken) c.OnDestroy();
            }
        }
        for (GameObject* o : dying) {
            Transform* p = o->_transform->_parent;
            // Only the top of a dying subtree is unhooked from a surviving parent. Links inside
            // the subtree can stay, since both ends go together.
            if (p && !p->gameObject()->_destroyMarked) o->_transform->DetachFromParent();
        }
        // The frame lists hold raw pointers, so finished behaviours have to leave them before
        // their memory is freed below.
        if (!dying.empty() || !dyingComponents.empty()) {
            const auto gone = [](Behaviour* b) { return b->_destroyDone; };
            std::erase_if(_fixedUpdates, gone);
            std::erase_if(_updates, gone);
            std::erase_if(_lateUpdates, gone);
        }
        for (Component* c : dyingComponents) {
            auto& list = c->_gameObject->_components;
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        if (!dying.empty()) {
            // Children before parents, so no destructor sees a parent already freed.
            std::vector<std::unique_ptr<GameObject>> freed = std::move(_freedScratch);
            freed.clear();
            std::erase_if(_objects, [&freed](std::unique_ptr<GameObject>& o) {
                if (!o->_destroyMarked) return false;
                freed.push_back(std::move(o));
                return true;
            });
            for (auto it = freed.rbegin(); it != freed.rend(); ++it) it->reset();
            freed.clear();
            _freedScratch = std::move(freed);
        }
        // The lists go back with stale pointers still in them, which is why they are cleared
        // before use at the top of the loop.
        _dyingScratch = std::move(dying);
        _dyingComponentsScratch = std::move(dyingComponents);
    }
}

// The flag sits on the root, so the whole tree survives a scene change. IsPersistent asks the
// current root, so an object moved to another tree follows that tree's flag.
void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = RootOf(object);
    root->_persistent = true;
}

GameObject* Engine::RootOf(const GameObject* object) const {
    Transform* t = object->_transform;
    while (t->_parent) t = t->_parent;
    return t->gameObject();
}

bool Engine::IsPersistent(const GameObject* object) const { return object && RootOf(object)->_persistent; }

// Only records the request, and the last one before the load is applied wins. Dropping the async
// handle also means this load does not wait the extra frame.
void Engine::LoadScene(const std::string& name) {
    _pendingScene = name;
    _pendingAsync.reset();
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
    _pendingScene = name;
    _pendingAsync = std::make_shared<AsyncOperation>();
    _asyncWaitedFrame = false;
    return _pendingAsync;
}

void Engine::ApplySceneLoad() {
    if (_pendingScene.empty()) return;
    // An async load is held back once: the first frame end only reports 0.9, and the next one
    // replaces the scene and reports done.
    if (_pendingAsync && !_asyncWaitedFrame) {
        _asyncWaitedFrame = true;
        _pendingAsync->_progress = 0.9f;
        return;
    }
    // The request is moved out before the scene is replaced, so a LoadScene called from an Awake
    // in the new scene is kept as a fresh request for the next frame end.
    std::string name = std::move(_pendingScene);
    _pendingScene.clear();
    auto op = std::move(_pendingAsync);
    _pendingAsync.reset();
    ReplaceScene(name);
    if (op) {
        op->_progress = 1.0f;
        op->_done = true;
    }
}

// Frees the old scene's objects before returning, so it belongs outside Frame, whose loops hold
// pointers to them.
bool Engine::LoadSceneNow(const std::string& name) { return ReplaceScene(name); }

bool Engine::ReplaceScene(const std::string& name) {
    // The new scene is built before the old one is touched, so a failed build leaves the current
    // world and its name as they were.
    auto bundles = SceneFiles::Build(name);
    if (!bundles) {
        Log::Errorf("Scene '{}' could not be loaded; staying in '{}'", name, _sceneName);
        return false;
    }
    // Marking the roots is enough, because MarkForDestroy goes down to the children; persistent
    // roots keep everything below them.
    for (auto& o : _objects)
        if (!o->_transform->_parent && !o->_persistent) MarkForDestroy(*o);
    ProcessDestroyed();
    for (auto& m : _modules) m->OnSceneUnloaded();
    // Set before Adopt, so an Awake in the new scene already reads the new name.
    _sceneName = name;
    for (auto& b : *bundles) Adopt(std::move(b), nullptr);
    for (auto& m : _modules) m->OnSceneLoaded(name);
    // The level is built; what its hazards make from here on finds memory in hand.
    ObjectMemory::Stock();
    return true;
}

// A linear search over the whole world that returns the first active match in the order objects
// were adopted, or null.
GameObject* Engine::Find(const std::string& name) const {
    for (auto& o : _objects)
        if (o->_activeInHierarchy && o->name == name) return o.get();
    return nullptr;
}

void Engine::SetApplicationPaused(bool paused) {
    // The count is taken up front, so objects created by a callback are not notified in this pass.
    const size_t n = _objects.size();
    for (size_t i = 0; i < n; ++i) {
        GameObject* o = _objects[i].get();
        if (!o->_activeInHierarchy) continue;
        for (size_t k = 0; k < o->_components.size(); ++k) {
            Component* c = o->_components[k].get();
            if (c->IsBehaviour() && static_cast<Behaviour*>(c)->_enabled && !c->_destroyDone)
                static_cast<Behaviour*>(c)->OnApplicationPause(paused);
        }
    }
}

// These forward to the current engine and so abort when there is none.
void Destroy(GameObject* object, float delaySeconds) { Engine::Current().Destroy(object, delaySeconds); }
void Destroy(Component* component) { Engine::Current().Destroy(component); }
void DontDestroyOnLoad(GameObject* object) { Engine::Current().DontDestroyOnLoad(object); }

}  // namespace engine
