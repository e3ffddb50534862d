#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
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

// Where other modules plug into the frame (see World::Step for the full order).
GRAVIK_ENUM(FramePhase, int, (Input, 0),  // first thing in a frame
            (Physics, 1),                 // once per fixed step, after FixedUpdate
            (Tweens, 2),                  // after Update and the routines waiting for frames or seconds
            (Animators, 3),               // after tweens
            (Audio, 4),                   // after LateUpdate, when positions are final for the frame
            (Render, 5),                  // after the audio update
            (EndOfFrame, 6));  // after rendering, before the routines waiting for the end of the frame

GRAVIK_ENUM(LoadSceneMode, int, (Single, 0), (Additive, 1));

// State a module keeps per World (the running tweens, the enabled animators): made on first use
// through World::Service, freed with the World after its objects.
class WorldService {
public:
    virtual ~WorldService() = default;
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

    // One frame, in this order: scene loads requested last frame; delayed destructions due;
    // Input hooks; as many fixed steps as the accumulated scaled time holds (FixedUpdate,
    // Physics hooks, routines waiting FixedStep); Start for new behaviours; Update; routines
    // waiting NextFrame, Seconds, RealSeconds or Until; Tweens hooks; Animators hooks;
    // LateUpdate; Audio hooks; Render hooks; EndOfFrame hooks; routines waiting EndOfFrame. Objects destroyed
    // during a phase are freed when it ends.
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
    // Frame callbacks reach only behaviours that have started; application ones reach all.
    template <typename F>
    void WalkEnabled(F&& call, bool startedOnly = true);
    void Compact();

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
    std::array<std::vector<Hook>, 7> hooks_;
    // The copy of a phase's hooks being run; kept so that a frame allocates nothing for it.
    std::array<std::vector<Hook>, 7> runningHooks_;
    std::vector<ServiceSlot> services_;

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> templates_;
    std::vector<std::unique_ptr<Scene>> unloading_;
    Scene* active_ = nullptr;
    uint32_t nextSceneId_ = 1;

    std::vector<Behaviour*> enabled_;
    size_t enabledHoles_ = 0;
    int walking_ = 0;
    std::vector<Handle<Behaviour>> pendingStart_;

    std::vector<Handle<Object>> pendingDestroy_;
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

}  // namespace engine
