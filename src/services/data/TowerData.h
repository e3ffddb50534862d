#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/assets/Asset.h"
#include "services/data/BaseDataUtility.h"
#include "shared/TowerType.h"

namespace Gravik {

// A tower kind's data asset. Only its texts so far: the towers subsystem adds the rest.
class TowerData : public engine::DataAsset {
public:
    std::optional<std::string> DisplayName;
    std::optional<std::string> Description;
};

// The data lookup of the tower kinds, and tower queries answered from the data.
class TowerUtility : public BaseDataUtility<TowerUtility, TowerData, TowerType> {
public:
    // Whether the placed tower is a turret (its data gives it no lifespan) rather than a floor trap.
    // Not built yet: the data has no lifespan, so no tower is known to be a turret.
    bool IsTurret(int32_t entityId) const;

protected:
    std::string dataPath() const override { return "TowerData"; }
};

}  // namespace Gravik
