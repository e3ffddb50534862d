#pragma once
#include <cstdint>

// Tower queries of the tower data. The tower data is not built yet: no placed tower is known to
// be a turret.
struct TowerUtility {
    static bool IsTurret(int32_t entityId);
};
