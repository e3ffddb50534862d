#include "app/startup/PersistentManagers.h"

#include "core/objects/Liveness.h"
#include "engine/reflect/Reflect.h"

using namespace engine;

void PersistentManagers::Awake() {
    if (Liveness::IsLive(instance) && instance.get() != &sceneObject()) {
        Object::Destroy(&sceneObject());
        return;
    }
    instance = &sceneObject();
    SceneObject::DontDestroyOnLoad(instance.get());
}

GRAVIK_REFLECT(PersistentManagers, "PersistentManagers") {
    type.Base<engine::Behaviour>();
}
