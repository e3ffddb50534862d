#pragma once
#include "engine/base/Vector3.h"

namespace Gravik {

struct AlertUtility {
    // Alerts, through its own Npc, every monster-side character whose health trigger lies within the
    // radius and in sight of the point; each alerted one spreads the alarm on from where it stands.
    static void AlertNearbyEnemiesInRadius(const engine::Vector3& position, float radius);
};

}  // namespace Gravik
