/*
 * Derives an upgrade's tower kind from the text of its enumerator name, not from its number.
 */
#include "shared/UpgradeType.h"

#include <string>

#include "core/collections/EnumUtility.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"

using namespace Gravik;

GRAVIK_REFLECT(UpgradeType, "UpgradeType") {
    type.Values();
}

namespace Gravik {

TowerType UpgradeTypeX::GetTowerType(UpgradeType type) {
    const std::string name = EnumUtility::GetName(type).value_or("");
    // CrossbowTurret_SniperEye yields CrossbowTurret; without a '_' find returns npos and the
    // whole name is kept.
    const std::string prefix = name.substr(0, name.find('_'));
    TowerType tower = TowerType::None;
    if (!EnumUtility::TryParse(prefix, tower))
        engine::Log::Error("UPGRADES: Requested value '" + prefix + "' was not found in TowerType");
    return tower;
}

}  // namespace Gravik
