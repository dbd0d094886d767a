// The world and its frame loop: owns every object, runs the callbacks in the fixed frame order,
// hosts the modules (physics, input, tweens, rendering, audio) and applies destruction and scene
// loads at the end of the frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

namespace engine {

class Template;

// A part of the engine that takes a slot in the frame order. Modules run in registration order.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual void SampleInput() {}
    // After FixedUpdate of all behaviours, once per fixed step.
    virtual void FixedStep(float /*dt*/) {}
    virtual void AdvanceTweens(float /*dt*/, float /*unscaledDt*/) {}
    virtual void Render(float /*interpolation*/) {}
    virtual void EndOfFrame() {}
    virtual void OnLayerChanged(GameObject& /*object*/) {}
    // When a scene is replaced: after the objects of the one left are gone, before the next is built.
    virtual void OnSceneUnloaded() {}
    virtual void OnSceneLoaded(const std::string& /*name*/) {}
};

struct EngineConfig {
    std::string assetsDir;          // empty: INKWARD_ASSETS env, else the build's assets folder
    float fixedStep = 0;            // 0: from project settings
    int maxFixedStepsPerFrame = 0;  // 0: from project settings
};

// Objects built from data but not yet in the world: pre-order, root first.
struct ObjectBundle {
    PooledVector<std::unique_ptr<GameObject>> objects;
    GameObject* root() const { return objects.empty() ? nullptr : objects.front().get(); }
};

class AsyncOperation {
public:
    float progress() const { return _progress; }
    bool isDone() const { return _done; }

private:
    friend class Engine;
    float _progress = 0;
    bool _done = false;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool Exists() { return s_current != nullptr; }

    const std::string& AssetsDir() const { return _assetsDir; }

    // One rendered frame of the given unscaled length (the injected clock).
    void Frame(float unscaledDt);
    // Frames of 1/60 s until `seconds` of unscaled time have passed.
    void RunFor(float seconds, float frameDt = 1.0f / 60.0f);

    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // Puts a built tree into the world under `parent` (or at the root) and runs Awake/OnEnable.
    GameObject* Adopt(ObjectBundle bundle, Transform* parent);

    void Destroy(GameObject* object, float delaySeconds = 0);
    void Destroy(Component* component);
    void DontDestroyOnLoad(GameObject* object);
    bool IsPersistent(const GameObject* object) const;

    // Scene loading: applied at the end of the frame; async completes a frame later.
    void LoadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    const std::string& ActiveSceneName() const { return _sceneName; }
    // Loads at once (start-up and tests).
    bool LoadSceneNow(const std::string& name);

    void SetApplicationPaused(bool paused);

    template <typename T> T* AddModule(std::unique_ptr<T> module) {
        T* raw = module.get();
        _modules.push_back(std::move(module));
        ListModuleHooks(*raw);
        return raw;
    }
    template <typename T> T* GetModule() const {
        for (auto& m : _modules)
            if (auto* t = dynamic_cast<T*>(m.get())) return t;
        return nullptr;
    }

    RoutineScheduler& Routines() { return _routines; }
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return _objects; }
    GameObject* Find(const std::string& name) const;
    template <typename T> T* FindObjectOfType() const {
        for (auto& o : _objects)
            if (o->activeInHierarchy() && !o->IsMarkedForDestroy())
                if (T* c = o->GetComponent<T>()) return c;
        return nullptr;
    }
    template <typename T> std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (auto& o : _objects)
            if (o->activeInHierarchy() && !o->IsMarkedForDestroy())
                for (T* c : o->GetComponents<T>()) out.push_back(c);
        return out;
    }

    // For profilers and benchmarks: called at the start (`begin`) and the end of every fixed step,
    // around the behaviours' FixedUpdate, the modules' steps and the fixed-step routines.
    using FixedStepProbe = void (*)(void* context, bool begin);
    void SetFixedStepProbe(FixedStepProbe probe, void* context) {
        _fixedStepProbe = probe;
        _fixedStepProbeContext = context;
    }

    // Interpolation factor between the last two physics states, for rendering.
    float FixedInterpolation() const { return _fixedStepSeconds > 0 ? _accumulator / _fixedStepSeconds : 0; }

    // Lifecycle entry points used by GameObject and Behaviour.
    void OnComponentAttached(Component& c);
    void OnActiveChanged(GameObject& object);
    void OnBehaviourEnabledChanged(Behaviour& b);
    void OnLayerChanged(GameObject& object);

private:
    template <typename F> static void ForEachFrameBehaviour(const std::vector<Behaviour*>& list, F&& call);
    void ListForFrames(Component& c);
    void RunFixedSteps();
    void RunStarts();
    void AwakeAndEnable(Component& c);
    void Disable(Component& c);
    void RefreshActiveRecursive(GameObject& object, bool parentActive);
    void MarkForDestroy(GameObject& object);
    void ProcessDestroyed();
    void ProcessDelayedDestroys();
    void ApplySceneLoad();
    bool ReplaceScene(const std::string& name);
    GameObject* RootOf(const GameObject* object) const;
    void ListModuleHooks(EngineModule& module);

    static inline Engine* s_current = nullptr;
    std::string _assetsDir;
    float _fixedStepSeconds = 0.02f;
    int _maxFixedSteps = 5;
    float _accumulator = 0;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<std::unique_ptr<EngineModule>> _modules;
    // Modules in the order they were added, one list per frame hook, each holding only the modules
    // whose class overrides that hook: most modules use one or two of the five.
    struct ModuleHooks {
        std::vector<EngineModule*> sampleInput, fixedStep, advanceTweens, render, endOfFrame;
    } _moduleHooks;
    std::vector<Ref<Behaviour>> _pendingStarts;
    // Behaviours in creation order, one list per frame callback, each holding only the behaviours
    // whose class overrides that callback (calling an empty one would do nothing); destroyed ones
    // leave at the end of the frame.
    std::vector<Behaviour*> _fixedUpdates;
    std::vector<Behaviour*> _updates;
    std::vector<Behaviour*> _lateUpdates;
    struct DelayedDestroy { Ref<GameObject> object; double at; };
    std::vector<DelayedDestroy> _delayedDestroys;
    bool _anyDestroyMarked = false;
    std::vector<GameObject*> _dyingScratch;
    std::vector<Component*> _dyingComponentsScratch;
    std::vector<std::unique_ptr<GameObject>> _freedScratch;
    // The children an activation change visits, as they stood before the object's callbacks ran.
    std::vector<Transform*> _childrenScratch;
    RoutineScheduler _routines;
    std::string _sceneName;
    std::string _pendingScene;
    std::shared_ptr<AsyncOperation> _pendingAsync;
    bool _asyncWaitedFrame = false;
    bool _shuttingDown = false;
    FixedStepProbe _fixedStepProbe = nullptr;
    void* _fixedStepProbeContext = nullptr;
};

// Free functions in the style game code is written in.
GameObject* Instantiate(const Template& templ, Transform* parent = nullptr);
GameObject* Instantiate(const Template& templ, Vector3 position, Vector3 eulerAngles, Transform* parent = nullptr);
void Destroy(GameObject* object, float delaySeconds = 0);
void Destroy(Component* component);
void DontDestroyOnLoad(GameObject* object);
template <typename T> T* FindObjectOfType() { return Engine::Current().FindObjectOfType<T>(); }
template <typename T> std::vector<T*> FindObjectsOfType() { return Engine::Current().FindObjectsOfType<T>(); }

}  // namespace engine
