/*
 * Keeps one root object across scene loads: the static handle remembers the first to wake, and
 * once that object is gone, the next to wake takes its place.
 */
#include "app/startup/PersistentManagers.h"

#include "core/objects/Liveness.h"
#include "engine/reflect/Reflect.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

void PersistentManagers::Awake() {
    if (Liveness::IsLive(instance) && instance.get() != &sceneObject()) {
        Object::Destroy(&sceneObject());
        return;
    }
    instance = &sceneObject();
    SceneObject::DontDestroyOnLoad(instance.get());
}

}  // namespace Gravik

GRAVIK_REFLECT(PersistentManagers, "PersistentManagers") {
    type.Base<engine::Behaviour>();
}
