#pragma once
#include <vector>

#include "core/objects/SingletonBehaviour.h"

namespace engine {
class SceneObject;
}

namespace Gravik {

// Lives in the engine's persistent scene and lists that scene's roots.
class PersistentSceneUtility : public SingletonBehaviour<PersistentSceneUtility> {
public:
    // The roots of the scene that holds the utility; the first call makes it when none lives.
    static std::vector<engine::SceneObject*> GetPersistentRootObjects();

protected:
    void Initialize() override;
};

}  // namespace Gravik
