/*
 * Each update either waits out a loiter or steers to the current point. Arrival sets loiterUntil,
 * and only when that time has passed is the next point chosen. A restart clears the loiter but
 * keeps the point, so a patrol interrupted while loitering loiters there afresh.
 */
#include "ai/Patrol.h"

#include <cmath>

#include "engine/base/Random.h"
#include "engine/bt/SharedVariableCodec.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace Gravik {

engine::SceneObject* Patrol::PointAt(int index) const {
    const auto& path = PatrolPath.Get();
    // Null covers both an index out of range and a point that is gone, so callers may pass -1.
    return index >= 0 && index < static_cast<int>(path.size()) ? path[index].get() : nullptr;
}

int Patrol::NextPoint(int from) const {
    const int n = static_cast<int>(PatrolPath.Get().size());
    if (IsPatrolRandom.Get()) {
        std::vector<int> others;
        for (int i = 0; i < n; ++i)
            if (i != from && PointAt(i)) others.push_back(i);
        // With no other live point it stays with the current one, if that still exists.
        if (others.empty()) return PointAt(from) ? from : -1;
        return others[engine::Random::Range(0, static_cast<int>(others.size()))];
    }
    for (int step = 1; step <= n; ++step) {
        // With 3 points and from 2, the steps try 0, 1 and then 2 itself, so a lone live point is
        // found again. From -1 the first try is 0. An empty path skips the loop, so there is no
        // modulo by zero.
        const int i = ((from < 0 ? -1 : from) + step) % n;
        if (PointAt(i)) return i;
    }
    return -1;
}

void Patrol::OnStart() {
    MovementAction::OnStart();
    loiterUntil = -1.0f;
    if (!PointAt(point)) point = NextPoint(point);
}

engine::TaskStatus Patrol::OnUpdate() {
    if (!agent()) return engine::TaskStatus::Failure;
    if (loiterUntil >= 0.0f) {
        if (engine::Time::time() < loiterUntil) return engine::TaskStatus::Running;
        loiterUntil = -1.0f;
        point = NextPoint(point);
    }
    if (!PointAt(point)) point = NextPoint(point);
    const engine::SceneObject* target = PointAt(point);
    if (!target) {
        // Still Running, so points added to the path later are picked up.
        Stop();
        return engine::TaskStatus::Running;
    }
    const engine::Vector3 at = transform().position(), to = target->transform().position();
    if (std::hypot(at.x - to.x, at.y - to.y) <= arriveDistance.Get()) {
        Stop();
        // A duration of zero or less lets the next update move on.
        loiterUntil = engine::Time::time() + std::max(0.0f, LoiterDuration.Get());
        return engine::TaskStatus::Running;
    }
    SetDestination(to);
    return engine::TaskStatus::Running;
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(Patrol, "Patrol") {
    type.Base<engine::MovementAction>()
        .Field("PatrolPath", &Patrol::PatrolPath)
        .Field("IsPatrolRandom", &Patrol::IsPatrolRandom)
        .Field("LoiterDuration", &Patrol::LoiterDuration)
        .Field("arriveDistance", &Patrol::arriveDistance);
}
