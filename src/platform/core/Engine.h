#pragma once
// The engine: object registry, frame loop, delays, routines and scene loading.
//
// One Engine::Frame(dt):
//   pending Start calls; due fixed steps of Time::fixedDeltaTime game time, each: FixedUpdate,
//   WaitForFixedUpdate routines, modules' FixedStep (physics, then its contact and joint callbacks);
//   modules' ProcessInput; Start calls; Update; timed invocations; routines; LateUpdate; modules'
//   LateFrame (tweens, particles, audio); end-of-frame routines; deferred destroys; a pending scene
//   load; modules' Render.
#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_map>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RunContext.h"
#include "platform/core/Time.h"

class Engine;

// A subsystem plugged into the frame loop (physics, input, renderer, audio, tweens...).
class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual void FixedStep(float /*dt*/) {}
    virtual void ProcessInput() {}
    virtual void LateFrame() {}
    virtual void Render() {}
    // Called when a scene finished loading and its objects are awake.
    virtual void SceneLoaded() {}
    // Called just before an object is removed from the registry.
    virtual void ObjectDestroyed(GameObject& /*obj*/) {}
};

struct Scene {
    std::string name;
    int buildIndex = -1;
    int handle = 0;
    bool IsValid() const { return handle != 0; }
};

// A background scene load. Progress climbs to 0.9 over a few frames while the load is prepared, the
// scene's builder runs at the end of the frame it completes on (when allowSceneActivation is true),
// then progress reads 1 and isDone is true.
struct AsyncOperation {
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;
    std::string sceneName;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
    static void RegisterScene(const std::string& name, int buildIndex, SceneBuilder builder);
    static bool HasScene(const std::string& name);
    static int sceneCountInBuildSettings();
    // Both replace the scene at the end of the frame. An unknown scene logs an error and nothing changes.
    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static Scene GetActiveScene();
    // Called after every scene load with the new scene.
    static int AddSceneLoaded(std::function<void(const Scene&)> fn);
    static void RemoveSceneLoaded(int id);

private:
    static std::shared_ptr<AsyncOperation> Request(const std::string* name, int buildIndex, bool async);
};

struct EngineConfig {
    bool headless = true;
    uint64_t seed = 1;  // seeds every random stream of the run
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current() { return current_; }
    bool headless() const { return config_.headless; }

    void Frame(float dt);
    // Runs frames of a fixed length; handy for tests and headless runs.
    void RunFrames(int count, float dt = 1.0f / 60.0f);
    void RunSeconds(float seconds, float dt = 1.0f / 60.0f);

    // Modules, in the order their hooks run.
    template <class T>
    T* AddModule(std::unique_ptr<T> m) {
        T* raw = m.get();
        modules_.push_back(std::move(m));
        moduleCache_.clear();
        return raw;
    }
    // Components look their module up many times a step, so each type's answer is remembered.
    template <class T>
    T* GetModule() const {
        const std::type_index key(typeid(T));
        if (auto it = moduleCache_.find(key); it != moduleCache_.end()) return static_cast<T*>(it->second);
        T* found = nullptr;
        for (auto& m : modules_)
            if ((found = dynamic_cast<T*>(m.get()))) break;
        moduleCache_.emplace(key, found);
        return found;
    }
    // Calls fn(T&) for every module of this type, in frame order.
    template <class T, class F>
    void ForEachModule(F&& fn) const {
        for (auto& m : modules_)
            if (auto* t = dynamic_cast<T*>(m.get())) fn(*t);
    }
    // Returns the module of this type, creating it on first use.
    template <class T>
    T& Module() {
        if (auto* t = GetModule<T>()) return *t;
        return *AddModule(std::make_unique<T>());
    }

    // Runs OnApplicationQuit on every live behaviour (once) and tears the scene down.
    void Shutdown();
    void SendApplicationPause(bool paused);

    // Objects.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> RootObjects() const;
    // While a build scope is open, Awake/OnEnable of new components wait until it closes, so a scene
    // builder (or a prefab factory) can set fields first.
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();
    int64_t fixedStepCount() const { return fixedSteps_; }
    // Changes whenever objects or components appear or go, or their active or enabled state changes;
    // lets type queries reuse their last answer while nothing changed.
    uint64_t structureVersion() const { return structureVersion_; }
    // Distinguishes engines that happen to reuse an address.
    uint64_t serial() const { return serial_; }

    // The run context: random streams (reset at each level's start) and the wall clock.
    RandomStreams& random() { return random_; }
    EngineClock& clock() { return clock_; }
    // A level starts: every random stream goes back to its seeded start and the fixed steps are
    // lined up with the frame, so a level plays the same whatever ran before it.
    void BeginLevel();

    // This engine's state of type T, made on first use and dropped with the engine: the registries that
    // code fills while a run goes (prefabs, level scene parts, trigger names, shared looks), so nothing
    // one engine registers reaches the next one in the process.
    template <class T>
    T& Local() {
        auto& slot = locals_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    // The registered scenes, in the order they were registered.
    struct SceneEntry {
        std::string name;
        int buildIndex;
        SceneBuilder builder;
    };
    const std::vector<SceneEntry>& scenes() const { return sceneRegistry_; }
    Scene activeScene;

private:
    // Plumbing for the object model and the scene manager only: game code reaches none of it.
    friend class GameObject;
    friend class Behaviour;
    friend class Object;
    friend class SceneManager;
    friend void DontDestroyOnLoad(GameObject* obj);
    friend void coroutine_detail::BeginWait(Coroutine::promise_type& p, WaitKind kind, double seconds,
                                            std::function<bool()> pred);
    GameObject* Internal_Register(std::unique_ptr<GameObject> obj);
    void Internal_ComponentAdded(Component* c);
    void Internal_SetLive(Behaviour* b, bool live);
    void Internal_QueueStart(Behaviour* b);
    void Internal_Destroy(Object* obj, float delay);
    void Internal_DestroyImmediate(Object* obj);
    void Internal_AddInvoke(Behaviour* owner, std::string name, std::function<void()> fn, float delay,
                            float repeat);
    void Internal_CancelInvokes(Behaviour* owner, const std::string* name);
    bool Internal_IsInvoking(const Behaviour* owner, const std::string* name) const;
    CoroutineHandle Internal_StartCoroutine(Behaviour* owner, Coroutine routine);
    void Internal_StopCoroutine(Behaviour* owner, uint64_t id);
    void Internal_StopCoroutines(Behaviour* owner);
    int64_t Internal_PassMark(WaitKind kind) const;
    double Internal_Time(bool scaled) const { return scaled ? time_ : unscaledTime_; }
    void Internal_DontDestroyOnLoad(GameObject* obj);
    void Internal_BumpStructure() { ++structureVersion_; }
    std::vector<SceneEntry>& Internal_SceneRegistry() { return sceneRegistry_; }
    void Internal_RequestLoad(int registryIndex, std::shared_ptr<AsyncOperation> op);
    std::unordered_map<int, std::function<void(const Scene&)>>& Internal_SceneLoadedHandlers() {
        return sceneLoaded_;
    }

    struct Invocation {
        Ref<Behaviour> owner;
        Behaviour* ownerKey;
        std::string name;
        std::function<void()> fn;
        double due;
        float repeat;  // < 0: once
        uint64_t order;
    };
    struct Routine {
        Ref<Behaviour> owner;
        Behaviour* ownerKey;
        uint64_t id;
        Coroutine::Handle handle;
        bool running = false;
        bool cancelled = false;
    };

    void RunPendingStarts();
    void FixedStep();
    void CallUpdates(unsigned which);
    void RunInvokes();
    void RunRoutines(WaitKind phase);
    bool RoutineReady(const WaitState& w, WaitKind phase) const;
    void StepRoutine(Routine& r, WaitKind phase);
    void CompactLive();
    void FlushDestroys();
    void DestroyObjectTree(GameObject* obj);
    void DestroyComponent(Component* c);
    void DoSceneLoad();
    void DestroyScene(bool includePersistent);

    static inline Engine* current_ = nullptr;
    EngineConfig config_;
    // First, so it goes last: what it holds may be used while the scene and the modules go.
    std::unordered_map<std::type_index, std::shared_ptr<void>> locals_;
    std::vector<std::unique_ptr<EngineModule>> modules_;
    mutable std::unordered_map<std::type_index, EngineModule*> moduleCache_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Behaviour*> live_;
    bool liveDirty_ = false;
    // Per callback kind, the places in live_ of the behaviours that want it: most behaviours want none,
    // and walking all of them three times a frame costs more than the calls.
    struct CallbackPass {
        std::vector<uint32_t> slots;
        uint64_t liveVersion = 0, callbacksEpoch = 0;
    };
    CallbackPass passes_[3];
    uint64_t liveVersion_ = 1;
    std::vector<Ref<Behaviour>> pendingStart_;
    std::vector<Component*> pendingAwake_;
    int buildDepth_ = 0;
    std::vector<Invocation> invokes_;
    uint64_t invokeOrder_ = 0;
    std::vector<std::unique_ptr<Routine>> routines_;
    uint64_t nextRoutineId_ = 1;
    std::vector<std::pair<Ref<Object>, double>> destroyQueue_;  // second: due game time (0 = this frame)
    double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0;
    int64_t fixedSteps_ = 0;
    int64_t fixedPasses_ = 0, framePasses_ = 0, endPasses_ = 0;
    std::vector<SceneEntry> sceneRegistry_;
    int pendingLoad_ = -1;
    std::shared_ptr<AsyncOperation> pendingOp_;
    int asyncFrames_ = 0;
    int nextSceneHandle_ = 1;
    std::unordered_map<int, std::function<void(const Scene&)>> sceneLoaded_;
    int nextSceneLoadedId_ = 1;
    bool quitDone_ = false;
    uint64_t structureVersion_ = 1;
    uint64_t serial_ = 0;
    RandomStreams random_;
    EngineClock clock_;
};

// The current engine's Local<T>(); a process-wide one while no engine exists (tools that run without
// one, such as the content check's readers).
template <class T>
T& EngineLocal() {
    if (Engine* e = Engine::Current()) return e->Local<T>();
    static T fallback;
    return fallback;
}

namespace engine_detail {
// Calls fn(T*) for each component of type T on live objects (active and enabled ones unless told
// otherwise) until fn returns false.
template <class T, class F>
void VisitObjectsOfType(bool includeInactive, F&& fn) {
    Engine* e = Engine::Current();
    if (!e) return;
    for (auto& obj : e->objects()) {
        if (obj->Internal_Destroying()) continue;
        if (!includeInactive && !obj->activeInHierarchy()) continue;
        for (auto& c : obj->components()) {
            auto* t = dynamic_cast<T*>(c.get());
            if (!t) continue;
            if constexpr (std::is_base_of_v<Behaviour, T>) {
                if (!includeInactive && !t->enabled()) continue;
            }
            if (!fn(t)) return;
        }
    }
}
}  // namespace engine_detail

namespace engine_detail {
// The last answer of a type query in one engine, rebuilt only when the scene's structure changed. A
// range still walking an answer keeps it alive and unchanged: the rebuild then makes a new one, and
// refills the old one in place only when nobody holds it any more.
template <class T>
struct TypeQueryCache {
    struct Answer {
        uint64_t version = 0;
        std::shared_ptr<typename ObjectsOfType<T>::Items> items;
    };
    Answer answers[2];  // active only, and including inactive ones
};

template <class T>
std::shared_ptr<const typename ObjectsOfType<T>::Items> CachedObjectsOfType(bool includeInactive) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    auto& answer = e->Local<TypeQueryCache<T>>().answers[includeInactive ? 1 : 0];
    if (!answer.items || answer.version != e->structureVersion()) {
        if (!answer.items || answer.items.use_count() > 1)
            answer.items = std::make_shared<typename ObjectsOfType<T>::Items>();
        auto& items = *answer.items;
        items.clear();
        VisitObjectsOfType<T>(includeInactive, [&](T* t) {
            items.emplace_back(t);
            return true;
        });
        answer.version = e->structureVersion();
    }
    return answer.items;
}
}  // namespace engine_detail

template <class T>
ObjectsOfType<T> FindObjectsOfType(bool includeInactive) {
    return ObjectsOfType<T>(engine_detail::CachedObjectsOfType<T>(includeInactive));
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
    return FindObjectsOfType<T>(includeInactive).front();
}

// Opens a build scope for its lifetime (see Engine::BeginBuild).
class BuildScope {
public:
    BuildScope() : e_(Engine::Current()) {
        if (e_) e_->BeginBuild();
    }
    ~BuildScope() {
        if (e_) e_->EndBuild();
    }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

private:
    Engine* e_;
};
