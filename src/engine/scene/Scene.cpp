#include "engine/scene/Scene.h"

#include "engine/scene/SceneObject.h"

namespace engine {

Scene::~Scene() {
    // Objects still here were never destroyed through the World (it does that first with the
    // callbacks); free them quietly.
    while (!roots_.empty()) delete &roots_.back()->sceneObject();
}

std::vector<SceneObject*> Scene::GetRootObjects() const {
    std::vector<SceneObject*> out;
    out.reserve(roots_.size());
    for (Transform* root : roots_) out.push_back(&root->sceneObject());
    return out;
}

}  // namespace engine
