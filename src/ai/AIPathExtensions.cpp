/*
 * Boils a path agent's movement state down to one number; an agent without an avoidance component
 * counts as not locked.
 */
#include "ai/AIPathExtensions.h"

#include "engine/path/Avoidance.h"
#include "engine/path/PathAgent.h"

namespace Gravik {

float AIPathExtensions::GetSpeed(const engine::PathAgent& agent) {
    if (!agent.canMove) return 0.0f;
    if (const auto* avoidance = agent.GetComponent<engine::AvoidanceAgent>(); avoidance && avoidance->locked)
        return 0.0f;
    return agent.velocity().magnitude();
}

}  // namespace Gravik
