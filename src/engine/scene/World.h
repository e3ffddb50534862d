#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Enum.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"

namespace engine {

class AsyncOperation;
class Behaviour;
class SceneObject;

// Where modules plug into the frame, named after what runs there. A frame runs the phases in
// this order, around the behaviours' own callbacks (World::Step gives the full order):
//
//   Input        input poll and what reacts to it at once (pointer callbacks, graph updates)
//   Physics      once per fixed step, after FixedUpdate: the physics step and its callbacks
//                -- Start for new behaviours, then Update --
//   Simulation   gameplay systems that go on from what Update decided: AI, spawning, towers,
//                projectiles, path search and local avoidance
//                -- routines waiting for a frame or for seconds --
//   Tweens       tweens, on the positions gameplay left
//   Animators    animator state machines and clips
//                -- LateUpdate --
//   Audio        the audio update, once positions are final for the frame
//   Render       drawing
//   EndOfFrame   after drawing, before the routines waiting for the end of the frame
GRAVIK_ENUM(FramePhase, int, (Input, 0), (Physics, 1), (Simulation, 2), (Tweens, 3), (Animators, 4),
            (Audio, 5), (Render, 6), (EndOfFrame, 7));
inline constexpr size_t kFramePhaseCount = static_cast<size_t>(FramePhase::EndOfFrame) + 1;

GRAVIK_ENUM(LoadSceneMode, int, (Single, 0), (Additive, 1));

// Makes destroying an object from its own callback safe. While a hold is open, DestroyImmediate
// destroys at once (callbacks stop, IsDestroyed is true) but frees when the outermost hold
// closes, so the code that made the call can finish with what it holds. Whatever calls into
// components and goes on using them after the call opens one: the pointer's and the user
// interface's event dispatch, a widget raising its event. Skip destroyed objects after a call.
class FreeHold {
public:
    FreeHold();
    ~FreeHold();
    FreeHold(const FreeHold&) = delete;
    FreeHold& operator=(const FreeHold&) = delete;

private:
    World* world_;
};

// Raises an event whose handlers may destroy the event's owner (a button's onClick destroying
// the button) inside a FreeHold, so the dispatch ends on live memory.
template <typename... Args, typename... Given>
void InvokeHeld(Event<Args...>& event, Given&&... args) {
    const FreeHold hold;
    event.Invoke(std::forward<Given>(args)...);
}

// State a module keeps per World (the running tweens, the enabled animators): made on first use
// through World::Service, freed with the World after its objects.
class WorldService {
public:
    virtual ~WorldService() = default;
};

// Module state that needs nothing of its World to be made, kept per World as a service:
// `world.Service<PerWorld<Caches>>().value`. What a game put there goes with its World.
template <typename T>
struct PerWorld final : WorldService {
    explicit PerWorld(World&) {}
    T value;
};

// The clock of one World, advanced only by Step. Times are kept in double so that long runs of
// small virtual deltas do not drift.
struct WorldClock {
    double time = 0.0;
    double unscaledTime = 0.0;
    double realtimeSinceStartup = 0.0;
    double fixedTime = 0.0;
    double accumulator = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
    bool inFixedStep = false;
};

// Owns everything a running game has: the scenes (with the persistent scene and the template
// store), the clock, the routines and the objects waiting for destruction. One World exists at a
// time; the executable and the test fixture create it, and destroying it destroys everything in
// it with the usual callbacks.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();

    // Calls without a World. One that cannot work without one (creates, plays, starts,
    // registers) takes Require: none is programmer misuse, reported as `message` ("TWEEN:
    // Tweens::To needs a World") at the caller's line, and the caller gives its defined result:
    //
    //   World* world = World::Require("PATH: StartPath needs a World");
    //   if (!world) return;
    //
    // One that only asks gives its empty answer, and one that cleans up (stops, removes,
    // unregisters) does nothing: they take Current or CurrentService.
    // The caller's line comes from the compiler's builtins: clang 14 with this standard library
    // has no std::source_location.
    static World* Require(std::string_view message, const char* file = __builtin_FILE(),
                          int line = __builtin_LINE());
    // The current World's T (made on first use) for a call that needs one; none as Require.
    template <typename T>
    static T* RequireService(std::string_view message, const char* file = __builtin_FILE(),
                             int line = __builtin_LINE()) {
        World* world = Require(message, file, line);
        return world ? &world->Service<T>() : nullptr;
    }
    // The current World's T when it has been made; none otherwise.
    template <typename T>
    static T* CurrentService() {
        World* world = Current();
        return world ? world->FindService<T>() : nullptr;
    }

    // One frame, in this order: scene loads requested last frame; delayed destructions due;
    // Input hooks; as many fixed steps as the accumulated scaled time holds (FixedUpdate,
    // Physics hooks, routines waiting FixedStep); Start for new behaviours; Update; Simulation
    // hooks; routines waiting NextFrame, Seconds, RealSeconds or Until; Tweens hooks; Animators
    // hooks; LateUpdate; Audio hooks; Render hooks; EndOfFrame hooks; routines waiting
    // EndOfFrame. Objects destroyed during a phase are freed when it ends.
    void Step(float realDeltaSeconds);

    // Adds a hook to a phase, run in the order added; a second hook of the same name in the same
    // phase replaces the first in its place.
    void AddHook(FramePhase phase, std::string name, std::function<void()> hook);
    void RemoveHook(FramePhase phase, std::string_view name);
    bool HasHook(FramePhase phase, std::string_view name) const;

    // The module state of type T (constructed from this World on first use), or, for
    // FindService, none when it was never made.
    template <typename T>
    T& Service() {
        if (T* found = FindService<T>()) return *found;
        auto owned = std::make_unique<T>(*this);
        T& made = *owned;
        services_.push_back({ServiceKey<T>(), std::move(owned)});
        return made;
    }
    template <typename T>
    T* FindService() const {
        for (const auto& s : services_)
            if (s.key == ServiceKey<T>()) return static_cast<T*>(s.service.get());
        return nullptr;
    }

    void BroadcastApplicationPause(bool paused);
    // OnApplicationQuit to every active behaviour, then raises the quit flag.
    void Quit();
    bool QuitRequested() const { return quitRequested_; }

    WorldClock& clock() { return clock_; }
    RoutineScheduler& routines() { return *routines_; }

    // Scenes. The loaded list holds regular scenes in load order; the persistent scene and the
    // template store are kept apart.
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    Scene& templateStore() { return *templates_; }
    const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return scenes_; }
    // The loaded scenes, then the persistent scene: the order of global searches.
    std::vector<Scene*> SearchOrder() const;

    Event<Scene&, LoadSceneMode> sceneLoaded;
    Event<Scene&> sceneUnloaded;
    Event<Scene&, Scene&> activeSceneChanged;

    // Frees every object whose destruction was requested (engine use; Step does it).
    void FlushDestroyed();

private:
    friend class Object;
    friend class SceneObject;
    friend class Behaviour;
    friend class SceneManager;
    friend class SceneSerializer;
    friend class FreeHold;

    struct Hook {
        std::string name;
        std::function<void()> run;
    };
    struct ServiceSlot {
        const void* key;
        std::unique_ptr<WorldService> service;
    };
    template <typename T>
    static const void* ServiceKey() {
        static const char key = 0;
        return &key;
    }
    struct DelayedDestroy {
        Handle<Object> object;
        double due;
    };

    void QueueDestroy(Object* object);
    // Whether DestroyImmediate must wait: a flush is freeing or a FreeHold is open.
    bool HoldsFrees() const { return freeing_ > 0 || holds_ > 0; }
    // Frees the objects DestroyImmediate left to the holds.
    void ReleaseHeld();
    void DestroyLater(Object* object, float delay);
    void RunDueDestroys();
    void RunHooks(FramePhase phase);
    void EndPhase() { FlushDestroyed(); }

    // The behaviours whose OnEnable has run, in that order; walks skip holes and entries added
    // during the walk.
    void AddEnabled(Behaviour& behaviour);
    void RemoveEnabled(Behaviour& behaviour);
    void QueueStart(Behaviour& behaviour);
    void RunStarts();
    // A step's callbacks (a Behaviour::k*Step bit) reach only behaviours that have started and
    // take the step; application callbacks (step 0) reach all.
    template <typename F>
    void WalkEnabled(F&& call, uint8_t step = 0);
    void Compact(size_t list);
    void Leave(size_t list, size_t slot);

    // Scene bookkeeping used by SceneManager.
    Scene& AddScene(std::string name);
    void UnloadScene(Scene& scene);
    void SetActive(Scene& scene);
    // Runs a filled scene's callbacks: every Awake, then every OnEnable.
    void ActivateScene(Scene& scene);
    // The same for some trees of a live scene whose objects have not woken yet.
    void ActivateTrees(const std::vector<Transform*>& roots);
    void RunPendingSceneOperations();
    Scene* FindScene(uint32_t id) const;
    void DestroyAllRoots(Scene& scene);

    WorldClock clock_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::array<std::vector<Hook>, kFramePhaseCount> hooks_;
    // The copy of a phase's hooks being run; kept so that a frame allocates nothing for it.
    std::array<std::vector<Hook>, kFramePhaseCount> runningHooks_;
    std::vector<ServiceSlot> services_;

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> templates_;
    std::vector<std::unique_ptr<Scene>> unloading_;
    Scene* active_ = nullptr;
    uint32_t nextSceneId_ = 1;

    // Enabled behaviours in the order they were enabled: [0] all of them, then those taking
    // FixedUpdate, Update and LateUpdate. A behaviour leaves a step's list once that step's
    // default shows it does not take it; a removal leaves a hole that walks pass by.
    struct EnabledList {
        std::vector<Behaviour*> items;
        size_t holes = 0;
    };
    std::array<EnabledList, 4> enabled_;
    int walking_ = 0;
    std::vector<Handle<Behaviour>> pendingStart_;

    std::vector<Handle<Object>> pendingDestroy_;
    std::vector<Handle<Object>> held_;
    int holds_ = 0;
    std::vector<DelayedDestroy> delayedDestroy_;
    int freeing_ = 0;

    struct PendingSceneOperation {
        std::string name;
        LoadSceneMode mode = LoadSceneMode::Single;
        uint32_t unloadId = 0;  // the scene to unload, when this is an unload
        std::shared_ptr<AsyncOperation> operation;
    };
    std::vector<PendingSceneOperation> pendingScenes_;

    bool quitRequested_ = false;
    bool tearingDown_ = false;
};

// The current World's T, made on first use: the state a module keeps per World behind static
// calls. Without a World a call works on an empty T of its own, which keeps nothing.
template <typename T>
T& WorldState() {
    if (World* world = World::Current()) return world->Service<PerWorld<T>>().value;
    // Never freed: a destructor may reach it while statics are destroyed at exit.
    static auto* none = new T();
    *none = T();
    return *none;
}

// The live objects of one kind in the current World, in the order they joined: the list a
// component type keeps to be found by (the cameras, the canvases), so one World never sees
// another's.
template <typename T>
std::vector<T*>& WorldList() {
    return WorldState<std::vector<T*>>();
}

}  // namespace engine
