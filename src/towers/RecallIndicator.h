#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

namespace Gravik {

// On a tower: the mark that lights while a held recall would take this tower. Registered under the
// tower's entity, where the build finds it.
class RecallIndicator : public engine::Behaviour {
public:
    // A child object, inactive while the tower is not marked.
    engine::Handle<engine::SceneObject> Indicator;

    void Highlight();
    void Unhighlight();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Gravik
