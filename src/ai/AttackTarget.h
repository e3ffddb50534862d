#pragma once
#include "engine/bt/Task.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

namespace Gravik {

// The attack task of a monster's behaviour tree: what the monster attacks. Not built yet: only the
// target it holds, which launchers read; no tree runs the task, so it holds none.
class AttackTarget : public engine::Action {
public:
    engine::Transform* TargetTransform() const { return targetTransform.get(); }

private:
    engine::Handle<engine::Transform> targetTransform;
};

}  // namespace Gravik
