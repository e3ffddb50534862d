#include "shared/TowerType.h"

#include "core/collections/EnumUtility.h"
#include "core/collections/FlagsUtility.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"

using namespace engine;
using namespace Gravik;

GRAVIK_REFLECT(TowerType, "TowerType") {
    using T = TowerType;
    type.Values({
        {"None", T::None},
        {"CrossbowTurret", T::CrossbowTurret},
        {"AxeTurret", T::AxeTurret},
        {"BearTrap", T::BearTrap},
        {"FlamethrowerTurret", T::FlamethrowerTurret},
        {"MortarTurret", T::MortarTurret},
        {"SpinbladeTurret", T::SpinbladeTurret},
        {"PunchTurret", T::PunchTurret},
        {"SpikeTrap", T::SpikeTrap},
        {"ZapTrap", T::ZapTrap},
        {"TarTrap", T::TarTrap},
        {"ChakramTurret", T::ChakramTurret},
        {"TeslaTurret", T::TeslaTurret},
        {"FakeGoatTrap", T::FakeGoatTrap},
        {"HarpoonTurret", T::HarpoonTurret},
        {"SolarisTurret", T::SolarisTurret},
        {"ScattershotTurret", T::ScattershotTurret},
    });
}

GRAVIK_REFLECT(TowerFlags, "TowerFlags") {
    using F = TowerFlags;
    type.Flags().Values({
        {"None", F::None},
        {"CrossbowTurret", F::CrossbowTurret},
        {"AxeTurret", F::AxeTurret},
        {"BearTrap", F::BearTrap},
        {"FlamethrowerTurret", F::FlamethrowerTurret},
        {"MortarTurret", F::MortarTurret},
        {"SpinbladeTurret", F::SpinbladeTurret},
        {"PunchTurret", F::PunchTurret},
        {"SpikeTrap", F::SpikeTrap},
        {"ZapTrap", F::ZapTrap},
        {"TarTrap", F::TarTrap},
        {"ChakramTurret", F::ChakramTurret},
        {"TeslaTurret", F::TeslaTurret},
        {"FakeGoatTrap", F::FakeGoatTrap},
        {"HarpoonTurret", F::HarpoonTurret},
        {"SolarisTurret", F::SolarisTurret},
        {"ScattershotTurret", F::ScattershotTurret},
        {"All", F::All},
    });
}

namespace Gravik {

TowerFlags TowerTypeX::WithTower(TowerFlags flags, TowerType type) {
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
        if (flag == TowerFlags::None || flag == TowerFlags::All) continue;
        if (!FlagsUtility::HasFlag(flags, flag)) continue;
        TowerType tower;
        if (EnumUtility::TryParse<TowerType>(*EnumUtility::GetName(flag), tower)) types.push_back(tower);
    }
    return types;
}

}  // namespace Gravik
