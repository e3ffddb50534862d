#pragma once
#include <optional>
#include <string>

#include "app/BaseDataUtility.h"
#include "engine/assets/Asset.h"
#include "towers/TowerType.h"

// A tower kind's data asset. Only its texts so far: the towers subsystem adds the rest.
class TowerData : public engine::DataAsset {
public:
    std::optional<std::string> DisplayName;
    std::optional<std::string> Description;
};

class TowerUtility : public BaseDataUtility<TowerUtility, TowerData, TowerType> {
protected:
    std::string dataPath() const override { return "TowerData"; }
};
