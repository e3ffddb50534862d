/*
 * Holds a singleton in the engine's persistent scene and lists that scene's root objects.
 * Initialize moves the singleton's object there, and the query then reaches the scene through that
 * object.
 */
#include "services/screens/PersistentSceneUtility.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Scene.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

std::vector<SceneObject*> PersistentSceneUtility::GetPersistentRootObjects() {
    return Instance().sceneObject().scene()->GetRootObjects();
}

void PersistentSceneUtility::Initialize() {
    SingletonBehaviour<PersistentSceneUtility>::Initialize();
    // The object may already be destroyed once the base initialization has run, and is then not
    // moved.
    if (!sceneObject().IsDestroyed()) SceneObject::DontDestroyOnLoad(&sceneObject());
}

}  // namespace Gravik

GRAVIK_REFLECT(PersistentSceneUtility, "PersistentSceneUtility") {
    type.Base<engine::Behaviour>();
}
