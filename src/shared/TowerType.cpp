/*
 * Converts between single tower kinds and flag sets: WithTower works by bit position,
 * GetTowerTypes by matching enumerator names.
 */
#include "shared/TowerType.h"

#include "core/collections/EnumUtility.h"
#include "core/collections/FlagsUtility.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"

using namespace engine;
using namespace Gravik;

GRAVIK_REFLECT(TowerType, "TowerType") {
    type.Values();
}

GRAVIK_REFLECT(TowerFlags, "TowerFlags") {
    type.Flags().Values();
}

namespace Gravik {

TowerFlags TowerTypeX::WithTower(TowerFlags flags, TowerType type) {
    // AxeTurret is 2, so its index is 1 and flags 1 become 3; None gives -1 and is refused below.
    int index = static_cast<int>(type) - 1;
    if (index < 0 || index > 30) {
        // A shift by a negative or too large count would set a bit no tower owns.
        Log::Warning(Format("TowerTypeX::WithTower: {0} is not a tower kind; the flags stay {1}",
                            static_cast<int>(type), FlagsUtility::ToInt(flags)));
        return flags;
    }
    return static_cast<TowerFlags>(FlagsUtility::WithFlagIndex(flags, index));
}

std::vector<TowerType> TowerTypeX::GetTowerTypes(TowerFlags flags) {
    std::vector<TowerType> types;
    for (TowerFlags flag : EnumUtility::GetValues<TowerFlags>()) {
        // None needs this skip because TowerType has a None as well, which the name match below
        // could accept.
        if (flag == TowerFlags::None || flag == TowerFlags::All) continue;
        if (!FlagsUtility::HasFlag(flags, flag)) continue;
        TowerType tower;
        // Flags 5 give CrossbowTurret and BearTrap; a flag whose name TowerType lacks is left out.
        if (EnumUtility::TryParse<TowerType>(*EnumUtility::GetName(flag), tower)) types.push_back(tower);
    }
    return types;
}

}  // namespace Gravik
