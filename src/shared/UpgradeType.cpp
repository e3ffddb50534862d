#include "shared/UpgradeType.h"

#include <string>

#include "core/collections/EnumUtility.h"
#include "engine/reflect/Reflect.h"

using namespace Gravik;

GRAVIK_REFLECT(UpgradeType, "UpgradeType") {
    type.Values();
}

namespace Gravik {

namespace {
const char* const kHero = "Hero";
}

const std::vector<UpgradeType>& UpgradeUtility::GetTowerUpgrades() {
    static const std::vector<UpgradeType> towerUpgrades = [] {
        std::vector<UpgradeType> list;
        for (UpgradeType upgrade : EnumUtility::GetValues<UpgradeType>())
            if (EnumUtility::GetName(upgrade)->find(kHero) == std::string::npos) list.push_back(upgrade);
        return list;
    }();
    return towerUpgrades;
}

}  // namespace Gravik
