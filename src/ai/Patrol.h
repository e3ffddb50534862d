#pragma once
#include <vector>

#include "engine/bt/MovementTasks.h"
#include "engine/bt/SharedVariable.h"
#include "engine/scene/Handle.h"

namespace engine {
class SceneObject;
}

namespace Gravik {

// Walks the points of PatrolPath for as long as the tree lets it: to each in turn, round the list
// and back to the first (or, with IsPatrolRandom, to any other point drawn from the shared random),
// loitering LoiterDuration seconds of game time at each. It remembers where it was going when the
// tree ends it, so a patrol taken up again heads for the same point. Points that are gone are
// skipped; with none left it stands. Never succeeds.
class Patrol : public engine::MovementAction {
public:
    engine::Shared<std::vector<engine::Handle<engine::SceneObject>>> PatrolPath;
    engine::Shared<bool> IsPatrolRandom = false;
    engine::Shared<float> LoiterDuration = 0.0f;
    // How near a point counts as there.
    engine::Shared<float> arriveDistance = 0.2f;

    void OnStart() override;
    engine::TaskStatus OnUpdate() override;

    // The point being walked to, or -1 when there is none.
    int CurrentPoint() const { return point; }

private:
    // The next live point after `from` (the first when from is -1), or -1.
    int NextPoint(int from) const;
    engine::SceneObject* PointAt(int index) const;

    int point = -1;
    // Game time at which the loiter at the point reached ends; below 0 while walking.
    float loiterUntil = -1.0f;
};

}  // namespace Gravik
