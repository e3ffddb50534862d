#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Event.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine {

// A scene load or unload that completes at the start of the next frame.
class AsyncOperation {
public:
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : 0.0f; }
    // Raised once, when the operation completes.
    Event<AsyncOperation&> completed;

private:
    friend class World;
    bool done_ = false;
};

// The scenes of the current World. Populating a scene from its file is the content loader's
// job, installed through SetLoader.
class SceneManager {
public:
    using ExistsFn = std::function<bool(std::string_view name)>;
    using PopulateFn = std::function<bool(Scene& scene, std::string_view name)>;

    static Scene& GetActiveScene();
    // False (with a log line) for a scene that is not loaded.
    static bool SetActiveScene(Scene& scene);
    // A new empty scene, loaded beside the others.
    static Scene& CreateScene(std::string name);
    static Scene* GetSceneByName(std::string_view name);
    // Loaded scenes, the persistent scene excluded.
    static int sceneCount();
    static Scene* GetSceneAt(int index);

    // Loads now. Single unloads every scene but the persistent one (their objects are destroyed
    // at the end of the phase) and makes the new scene active. An unknown name logs a line and
    // returns false; so does a scene whose content could not be read (then it stays, empty).
    static bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // As LoadScene, at the start of the next frame; nullptr (with a log line) for an unknown name.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    // Unloads at the start of the next frame; nullptr (with a log line) for a scene that is not
    // loaded or is the last one loaded.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene& scene);

    // Installed once by the content module; process-wide, so it outlives Worlds.
    static void SetLoader(ExistsFn exists, PopulateFn populate);

    // The current World's scene events. Like every call here but SetLoader, they need a World and
    // stop the program without one: there is no scene or event to answer with.
    static Event<Scene&, LoadSceneMode>& sceneLoaded();
    static Event<Scene&>& sceneUnloaded();
    static Event<Scene&, Scene&>& activeSceneChanged();

private:
    friend class World;
    static bool LoadNow(World& world, std::string_view name, LoadSceneMode mode);
    static bool Exists(std::string_view name);
};

}  // namespace engine
