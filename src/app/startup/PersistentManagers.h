#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

namespace Gravik {

// Marks the root that carries the process-wide managers: the first one created survives every
// scene change, and a later copy (a scene that carries its own for starting from it) destroys its
// whole object. Managers that share an object with a copy must stay inert meanwhile; each keeps its
// first live instance.
class PersistentManagers : public engine::Behaviour {
public:
    static inline engine::Handle<engine::SceneObject> instance;

    void Awake() override;
};

}  // namespace Gravik
