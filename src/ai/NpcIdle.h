#pragma once
#include "engine/base/VectorInt.h"
#include "engine/bt/SharedVariable.h"
#include "engine/bt/Task.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"

namespace engine {
class AvoidanceAgent;
class PathAgent;
}  // namespace engine

namespace Gravik {

// Stands still facing Facing (zero faces down): the path agent neither moves nor searches and the
// avoidance agent is locked until the task ends. Always Running.
class NpcIdle : public engine::Action {
public:
    engine::Shared<engine::Vector2Int> Facing;
    engine::Event<engine::Vector2Int> Idled;

    void OnAwake() override;
    void OnStart() override;
    engine::TaskStatus OnUpdate() override;
    void OnEnd() override;

private:
    void Hold(bool hold);

    engine::Handle<engine::PathAgent> agent;
    engine::Handle<engine::AvoidanceAgent> rvo;
};

}  // namespace Gravik
