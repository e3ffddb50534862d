#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Enum.h"

namespace engine {

class SceneObject;
class Transform;
class World;

// A set of root objects, loaded and unloaded together. Scenes are owned by the World; a Scene&
// stays valid until the scene has been unloaded and the frame phase that unloaded it has ended.
class Scene {
public:
    GRAVIK_NESTED_ENUM(Kind, int, (Regular, 0), (Persistent, 1), (Templates, 2));

    Scene(std::string name, Kind kind) : name_(std::move(name)), kind_(kind) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    std::vector<SceneObject*> GetRootObjects() const;
    int buildIndex = -1;

    bool IsPersistent() const { return kind_ == Kind::Persistent; }
    bool IsTemplateStore() const { return kind_ == Kind::Templates; }

private:
    friend class SceneObject;
    friend class Transform;
    friend class World;
    friend class SceneManager;
    friend class SceneSerializer;

    std::string name_;
    Kind kind_;
    uint32_t id_ = 0;  // names the scene in queued operations, which may outlive it
    bool loaded_ = true;
    // While a scene is being filled, its objects stay inactive in effect so that every object
    // exists before any callback runs.
    bool suspended_ = false;
    std::vector<Transform*> roots_;
};

}  // namespace engine
