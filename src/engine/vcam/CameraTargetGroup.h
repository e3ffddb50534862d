#pragma once
#include <vector>

#include "engine/base/Bounds.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {

class Transform;

// Several transforms a virtual camera follows as one: the group's object stands at their weighted
// centre. Point a VirtualCamera's follow at the group's transform; the camera brings the group up
// to date before it follows, so the order of updates does not matter.
class CameraTargetGroup : public Behaviour {
public:
    struct Target {
        Handle<Transform> target;
        float weight = 1.0f;
        // Room kept around the target when the group's bounds are asked for.
        float radius = 0.0f;
    };
    std::vector<Target> targets;

    void AddMember(Transform* target, float weight, float radius);
    void RemoveMember(const Transform* target);
    int FindMember(const Transform* target) const;

    // The members that count: a live target with a weight above 0.
    bool IsEmpty() const;
    // The weighted average of the counting members' positions; the group's own position when
    // none counts.
    Vector3 Centre() const;
    // The box holding every counting member's circle of its radius (a box of size 0 at the
    // group's position when none counts).
    Bounds BoundingBox() const;

    // Moves the group's object to its centre (each frame, and by the cameras following it).
    void DoUpdate();
    void LateUpdate() override { DoUpdate(); }
};

}  // namespace engine
