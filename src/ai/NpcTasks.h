#pragma once
#include "engine/bt/SharedVariable.h"
#include "engine/bt/Task.h"
#include "engine/scene/Handle.h"

namespace engine {
class SceneObject;
}

namespace Gravik {

// Ends the acting state of the character's Npc: it goes to the state's next one. Always Failure.
class FinishActing : public engine::Action {
public:
    engine::Shared<engine::Handle<engine::SceneObject>> ActorGO;
    engine::TaskStatus OnUpdate() override;
};

// Alerts the character's Npc (once, and only from an alertable state). Always Failure.
class Alert : public engine::Action {
public:
    engine::Shared<engine::Handle<engine::SceneObject>> PatrollerGO;
    engine::TaskStatus OnUpdate() override;
};

}  // namespace Gravik
