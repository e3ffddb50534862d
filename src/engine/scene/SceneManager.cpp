/*
 * Creates, loads, unloads and switches scenes, and wakes the objects in them. SceneManager's
 * static calls find the current World and work on its scene list. A direct load goes straight to
 * LoadNow, while the Async calls add to pendingScenes_, which RunPendingSceneOperations later
 * works off in order. LoadNow ties the steps together: AddScene, UnloadScene for the old ones, the
 * installed loader to fill the new one, then ActivateScene.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <cstdlib>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

// Both functions stay empty until SetLoader; until then Exists refuses every name.
struct Loader {
    SceneManager::ExistsFn exists;
    SceneManager::PopulateFn populate;
};

Loader& GetLoader() {
    static Loader loader;
    return loader;
}

World& CurrentWorld() {
    World* world = World::Require("SCENE: SceneManager needs a World");
    // There is no scene to answer with, so no fallback: stop in every build.
    if (!world) std::abort();
    return *world;
}

// "Scenes/Level1" is the scene "Level1".
std::string ShortName(std::string_view name) {
    size_t slash = name.rfind('/');
    return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

// Lists a tree parent first, then its children in order, as handles: a callback run later may free
// an object still waiting in the list.
void CollectPreOrder(Transform& t, std::vector<Handle<SceneObject>>& out) {
    out.emplace_back(&t.sceneObject());
    for (int i = 0; i < t.childCount(); ++i) CollectPreOrder(*t.GetChild(i), out);
}

}  // namespace

// ---- World's scene bookkeeping ----

Scene& World::AddScene(std::string name) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name), Scene::Kind::Regular));
    Scene& scene = *scenes_.back();
    // The id lets a queued unload find the scene again; in the queue an id of 0 means a load
    // instead.
    scene.id_ = nextSceneId_++;
    return scene;
}

Scene* World::FindScene(uint32_t id) const {
    for (const auto& s : scenes_)
        if (s->id_ == id) return s.get();
    return nullptr;
}

void World::UnloadScene(Scene& scene) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it == scenes_.end()) return;
    // Falls before the roots are destroyed, so ShouldBeActive is false for them from here on. The
    // Scene itself then moves to unloading_ instead of being freed, which keeps the reference
    // handed to sceneUnloaded good.
    scene.loaded_ = false;
    DestroyAllRoots(scene);
    unloading_.push_back(std::move(*it));
    scenes_.erase(it);
    // Falls back to the first scene left, without raising activeSceneChanged.
    if (active_ == &scene) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
    sceneUnloaded.Invoke(scene);
}

void World::SetActive(Scene& scene) {
    if (active_ == &scene) return;
    Scene* previous = active_;
    active_ = &scene;
    if (previous) activeSceneChanged.Invoke(*previous, scene);
}

void World::ActivateScene(Scene& scene) {
    // ShouldBeActive reads this flag for root objects, so it must drop before the walk or the
    // trees would stay inactive.
    scene.suspended_ = false;
    ActivateTrees(std::vector<Transform*>(scene.roots_));
}

void World::ActivateTrees(const std::vector<Transform*>& roots) {
    std::vector<Handle<SceneObject>> all;
    for (Transform* root : roots) CollectPreOrder(*root, all);
    // Pre-order: each parent's state is settled before its children read it.
    for (const auto& h : all)
        if (SceneObject* o = h.get()) o->activeInHierarchy_ = o->ShouldBeActive();
    // The first pass runs RunAwake over all the trees, the second RunEnable, so an enable callback
    // finds the other active objects of the batch already awake.
    for (bool enablePass : {false, true}) {
        for (const auto& h : all) {
            SceneObject* o = h.get();
            if (!o || o->IsDestroyed() || !o->activeInHierarchy_) continue;
            // Copied as handles because a callback may add or remove components; ones added
            // meanwhile are not in this list.
            std::vector<Handle<Component>> components(o->components_.size());
            for (size_t i = 0; i < components.size(); ++i) components[i] = o->components_[i].get();
            for (const auto& c : components) {
                if (!h || !o->activeInHierarchy_) break;
                Behaviour* b = c ? c->AsBehaviour() : nullptr;
                if (!b) continue;
                if (enablePass)
                    b->RunEnable();
                else
                    b->RunAwake();
            }
        }
    }
}

void World::RunPendingSceneOperations() {
    if (pendingScenes_.empty()) return;
    // Taken out first: a handler that queues another operation adds it to the emptied list, for
    // the next call, not to the one being walked.
    auto batch = std::move(pendingScenes_);
    pendingScenes_.clear();
    for (auto& op : batch) {
        if (op.unloadId) {
            // The count is checked again because requests add up: with two scenes and an unload
            // queued for both, each passed at queue time, the first leaves one scene and the
            // second is skipped. FindScene gives nullptr if an earlier operation already unloaded
            // the scene.
            if (Scene* scene = FindScene(op.unloadId); scene && scenes_.size() > 1) UnloadScene(*scene);
        } else {
            SceneManager::LoadNow(*this, op.name, op.mode);
        }
        // Set whether or not the load succeeded, and before the event, so isDone() is true in its
        // handlers.
        op.operation->done_ = true;
        op.operation->completed.Invoke(*op.operation);
    }
}

// ---- SceneManager ----

Scene& SceneManager::GetActiveScene() {
    return CurrentWorld().activeScene();
}

bool SceneManager::SetActiveScene(Scene& scene) {
    World& world = CurrentWorld();
    if (!scene.isLoaded() || scene.IsPersistent() || scene.IsTemplateStore()) {
        Log::Error(Format("SetActiveScene: scene '{0}' is not a loaded scene", scene.name()));
        return false;
    }
    world.SetActive(scene);
    return true;
}

Scene& SceneManager::CreateScene(std::string name) {
    return CurrentWorld().AddScene(std::move(name));
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (const auto& s : CurrentWorld().loadedScenes())
        if (s->name() == name) return s.get();
    return nullptr;
}

int SceneManager::sceneCount() {
    return static_cast<int>(CurrentWorld().loadedScenes().size());
}

Scene* SceneManager::GetSceneAt(int index) {
    const auto& scenes = CurrentWorld().loadedScenes();
    if (index < 0 || index >= static_cast<int>(scenes.size())) return nullptr;
    return scenes[static_cast<size_t>(index)].get();
}

void SceneManager::SetLoader(ExistsFn exists, PopulateFn populate) {
    GetLoader() = {std::move(exists), std::move(populate)};
}

Event<Scene&, LoadSceneMode>& SceneManager::sceneLoaded() {
    return CurrentWorld().sceneLoaded;
}

Event<Scene&>& SceneManager::sceneUnloaded() {
    return CurrentWorld().sceneUnloaded;
}

Event<Scene&, Scene&>& SceneManager::activeSceneChanged() {
    return CurrentWorld().activeSceneChanged;
}

bool SceneManager::Exists(std::string_view name) {
    const Loader& loader = GetLoader();
    if (loader.exists && loader.exists(name)) return true;
    Log::Error(Format("Scene '{0}' couldn't be loaded: it is not in the build's scene list", name));
    return false;
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    if (!Exists(name)) return false;
    return LoadNow(CurrentWorld(), name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    if (!Exists(name)) return nullptr;
    auto operation = std::make_shared<AsyncOperation>();
    // Keeps its own copy of the name, since the view may not outlive this call.
    CurrentWorld().pendingScenes_.push_back({std::string(name), mode, 0, operation});
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene& scene) {
    World& world = CurrentWorld();
    auto& scenes = world.loadedScenes();
    bool loaded = std::any_of(scenes.begin(), scenes.end(), [&](const auto& s) { return s.get() == &scene; });
    if (!loaded) {
        Log::Error(Format("UnloadSceneAsync: scene '{0}' is not loaded", scene.name()));
        return nullptr;
    }
    if (scenes.size() == 1) {
        Log::Error(Format("UnloadSceneAsync: scene '{0}' is the only one loaded", scene.name()));
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    world.pendingScenes_.push_back({std::string(), LoadSceneMode::Additive, scene.id_, operation});
    return operation;
}

bool SceneManager::LoadNow(World& world, std::string_view name, LoadSceneMode mode) {
    Scene* previous = world.active_;
    // Listed before AddScene so the new scene is not among them, and copied because UnloadScene
    // erases from scenes_.
    std::vector<Scene*> old;
    if (mode == LoadSceneMode::Single)
        for (const auto& s : world.scenes_) old.push_back(s.get());
    Scene& scene = world.AddScene(ShortName(name));
    scene.suspended_ = true;
    // The new scene is active while the old ones go and its own objects wake, so that what they
    // create lands in it.
    if (mode == LoadSceneMode::Single) world.active_ = &scene;
    for (Scene* s : old) world.UnloadScene(*s);
    // The loader reports what it could not read; a partly read scene still loads.
    const Loader& loader = GetLoader();
    bool ok = loader.populate && loader.populate(scene, name);
    world.ActivateScene(scene);
    if (mode == LoadSceneMode::Single && previous && previous != &scene)
        world.activeSceneChanged.Invoke(*previous, scene);
    // Raised last, after the objects have woken, and also when ok is false.
    world.sceneLoaded.Invoke(scene, mode);
    return ok;
}

}  // namespace engine
