/*
 * Keeps a list of weighted transforms and reduces it to one point and one box. Members whose
 * handle is unset or whose weight is 0 or less stay in the list, but one shared filter passes over
 * them in the emptiness test, the centre and the box. Updating moves the group's own transform to
 * the centre, and a camera following it then reads that as an ordinary position.
 */
#include "engine/vcam/CameraTargetGroup.h"

#include <algorithm>

#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
bool Counts(const CameraTargetGroup::Target& t) {
    return t.target && t.weight > 0.0f;
}
}  // namespace

// Adding a transform that is already listed changes nothing: its first weight and radius stay, and
// it cannot count twice in the centre.
void CameraTargetGroup::AddMember(Transform* target, float weight, float radius) {
    if (!target || FindMember(target) >= 0) return;
    targets.push_back({Handle<Transform>(target), weight, radius});
}

void CameraTargetGroup::RemoveMember(const Transform* target) {
    const int at = FindMember(target);
    if (at >= 0) targets.erase(targets.begin() + at);
}

int CameraTargetGroup::FindMember(const Transform* target) const {
    for (size_t i = 0; i < targets.size(); ++i)
        if (target && targets[i].target.get() == target) return static_cast<int>(i);
    return -1;
}

bool CameraTargetGroup::IsEmpty() const {
    return std::none_of(targets.begin(), targets.end(), Counts);
}

// Weights need not add up to 1: members at x 0 and 4 with weights 1 and 3 give 12 / 4 = 3.
Vector3 CameraTargetGroup::Centre() const {
    Vector3 sum;
    float weights = 0.0f;
    for (const Target& t : targets) {
        if (!Counts(t)) continue;
        sum += t.target->position() * t.weight;
        weights += t.weight;
    }
    return weights > 0.0f ? sum / weights : transform().position();
}

Bounds CameraTargetGroup::BoundingBox() const {
    bool any = false;
    Bounds box;
    for (const Target& t : targets) {
        if (!Counts(t)) continue;
        // A negative radius counts as 0. The box takes full sizes, hence twice the radius on each
        // axis.
        const float r = std::max(0.0f, t.radius);
        const Bounds member(t.target->position(), Vector3(2 * r, 2 * r, 2 * r));
        // The first counting member replaces the default box, which would otherwise take part in
        // the result.
        if (any)
            box.Encapsulate(member);
        else
            box = member;
        any = true;
    }
    return any ? box : Bounds(transform().position(), Vector3());
}

void CameraTargetGroup::DoUpdate() {
    if (!IsEmpty()) transform().SetPosition(Centre());
}

}  // namespace engine

GRAVIK_REFLECT(engine::CameraTargetGroup::Target, "CameraTargetGroup.Target") {
    type.Field("target", &engine::CameraTargetGroup::Target::target)
        .Field("weight", &engine::CameraTargetGroup::Target::weight)
        .Field("radius", &engine::CameraTargetGroup::Target::radius);
}
GRAVIK_REFLECT(engine::CameraTargetGroup, "CameraTargetGroup") {
    type.Base<engine::Behaviour>().Field("targets", &engine::CameraTargetGroup::targets);
}
