#pragma once
#include "engine/bt/MovementTasks.h"
#include "engine/scene/Handle.h"

namespace Gravik {

class Health;

// Walks to the target on the path graph and succeeds on arrival, which counts from the edge of the
// target's health trigger; with SnapToNode it heads for the graph node nearest the target. A new
// target is searched for at once.
class SeekTarget : public engine::Seek {
public:
    engine::Shared<bool> SnapToNode = false;

    engine::Vector3 GetTarget() const;
    bool HasArrived() const;
    engine::TaskStatus OnUpdate() override;

protected:
    engine::Vector3 Target() const override { return GetTarget(); }
    bool Arrived() const override { return HasArrived(); }

    engine::Handle<engine::SceneObject> previousTarget;

private:
    // The target's health radius, its health kept while target and health live: a chase asks
    // it every tick. A target without one is asked again each time.
    float TargetRadius(const engine::SceneObject& target) const;
    mutable engine::Handle<engine::SceneObject> radiusOf_;
    mutable engine::Handle<Health> radiusHealth_;
};

// Follows the target for as long as the tree lets it: stops on arrival and walks on when the target
// moves away again; never succeeds.
class KeepSeeking : public SeekTarget {
public:
    engine::TaskStatus OnUpdate() override;
};

}  // namespace Gravik
