#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Enum.h"

namespace Gravik {

// Kinds of tower; build slots of the save record store the value.
GRAVIK_ENUM(TowerType, int32_t, (None, 0), (CrossbowTurret, 1), (AxeTurret, 2), (BearTrap, 3),
            (FlamethrowerTurret, 4), (MortarTurret, 5), (SpinbladeTurret, 6), (PunchTurret, 7),
            (SpikeTrap, 8), (ZapTrap, 9), (TarTrap, 10), (ChakramTurret, 11), (TeslaTurret, 12),
            (FakeGoatTrap, 13), (HarpoonTurret, 14), (SolarisTurret, 15), (ScattershotTurret, 16));

// A set of tower kinds (the unlocked towers of a save): the flag of TowerType t is bit t - 1, under
// the same name.
GRAVIK_ENUM(TowerFlags, int32_t, (None, 0), (CrossbowTurret, 1 << 0), (AxeTurret, 1 << 1), (BearTrap, 1 << 2),
            (FlamethrowerTurret, 1 << 3), (MortarTurret, 1 << 4), (SpinbladeTurret, 1 << 5),
            (PunchTurret, 1 << 6), (SpikeTrap, 1 << 7), (ZapTrap, 1 << 8), (TarTrap, 1 << 9),
            (ChakramTurret, 1 << 10), (TeslaTurret, 1 << 11), (FakeGoatTrap, 1 << 12),
            (HarpoonTurret, 1 << 13), (SolarisTurret, 1 << 14), (ScattershotTurret, 1 << 15),
            (All, 0x7FFFFFFF));

struct TowerTypeX {
    // The flags with the bit of `type` added. `None` (or a value with no bit) leaves the flags as
    // they are and logs a warning.
    static TowerFlags WithTower(TowerFlags flags, TowerType type);
    // The tower kind of every single-kind flag set, in ascending flag order.
    static std::vector<TowerType> GetTowerTypes(TowerFlags flags);
};

}  // namespace Gravik
