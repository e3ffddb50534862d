/*
 * Numbers the upgrades and links each tower upgrade to its tower kind through the enumerator's
 * name. The values run without gaps from 0 to 119: sixteen blocks of seven, one per tower, fill 0
 * to 111, and the hero upgrades take 112 to 119. The blocks don't follow the order of TowerType,
 * so the kind can't be computed from the value: 7 / 7 + 1 would give 2, AxeTurret, while value 7
 * is SpinbladeTurret_IronPlated. The Placeholder entries hold their block at seven, which keeps
 * the later values in place.
 */
#pragma once
#include <cstdint>

#include "engine/base/Enum.h"
#include "shared/TowerType.h"

namespace Gravik {

// Tower and hero upgrades. The save keeps one character per value at the value's index, and the
// names carry the tower kind before the first '_': values and names must never change.
GRAVIK_ENUM(
    UpgradeType, uint8_t, (CrossbowTurret_SniperEye, 0), (CrossbowTurret_PoisonArrows, 1),
    (CrossbowTurret_GreasedGogs, 2), (CrossbowTurret_GlidingArrows, 3), (CrossbowTurret_PiercingArrows, 4),
    (CrossbowTurret_ProjectileResistance, 5), (CrossbowTurret_DrillingArrows, 6),
    (SpinbladeTurret_IronPlated, 7), (SpinbladeTurret_SteelBlades, 8), (SpinbladeTurret_SteelPlated, 9),
    (SpinbladeTurret_ArrowCuttingBlades, 10), (SpinbladeTurret_FlyingBlades, 11),
    (SpinbladeTurret_SerratedBlades, 12), (SpinbladeTurret_ProjectileResistance, 13),
    (AxeTurret_IronPlated, 14), (AxeTurret_SteelPlated, 15), (AxeTurret_SteelAxehead, 16),
    (AxeTurret_GreasedCogs, 17), (AxeTurret_SplittingAxe, 18), (AxeTurret_ProjectileResistance, 19),
    (AxeTurret_CleavingAxe, 20), (BearTrap_SturdyTrap, 21), (BearTrap_IronTeeth, 22),
    (BearTrap_PoisonTeeth, 23), (BearTrap_SpringBearTrap, 24), (BearTrap_BarbedTeeth, 25),
    (BearTrap_Placeholder5, 26), (BearTrap_Placeholder6, 27), (FlamethrowerTurret_Hellfire, 28),
    (FlamethrowerTurret_WideNozzle, 29), (FlamethrowerTurret_HighPressurizer, 30),
    (FlamethrowerTurret_IronPlated, 31), (FlamethrowerTurret_ProjectileResistance, 32),
    (FlamethrowerTurret_EnhancedSwivel, 33), (FlamethrowerTurret_SelfDestruct, 34),
    (MortarTurret_SwiftShells, 35), (MortarTurret_GreasedCogs, 36), (MortarTurret_IronPlated, 37),
    (MortarTurret_ProjectileResistance, 38), (MortarTurret_PoisonShards, 39), (MortarTurret_WindBlast, 40),
    (MortarTurret_WingedShells, 41), (PunchTurret_IronPlated, 42), (PunchTurret_SteelSprings, 43),
    (PunchTurret_GreasedCogs, 44), (PunchTurret_StunningPunch, 45), (PunchTurret_BrassKnuckles, 46),
    (PunchTurret_ProjectileResistance, 47), (PunchTurret_SpikedKnuckles, 48), (SpikeTrap_SteelSpikes, 49),
    (SpikeTrap_SturdyTrap, 50), (SpikeTrap_PoisonSpikes, 51), (SpikeTrap_GreasedCogs, 52),
    (SpikeTrap_LongSpikes, 53), (SpikeTrap_Placeholder5, 54), (SpikeTrap_Placeholder6, 55),
    (ZapTrap_SturdyTrap, 56), (ZapTrap_EnhancedCoils, 57), (ZapTrap_HighVoltage, 58),
    (ZapTrap_ProtractibleRods, 59), (ZapTrap_ExtremeVoltage, 60), (ZapTrap_OverPowered, 61),
    (ZapTrap_Placeholder6, 62), (TarTrap_StickyTar, 63), (TarTrap_DurableTar, 64), (TarTrap_PoisonTar, 65),
    (TarTrap_SturdyTrap, 66), (TarTrap_TarGeyser, 67), (TarTrap_ThickTar, 68), (TarTrap_Placeholder6, 69),
    (ChakramTurret_GlidingChakrams, 70), (ChakramTurret_IronPlated, 71),
    (ChakramTurret_ProjectileResistance, 72), (ChakramTurret_SteelChakrams, 73),
    (ChakramTurret_HeavyChakrams, 74), (ChakramTurret_SawingChakrams, 75), (ChakramTurret_PoisonChakrams, 76),
    (TeslaTurret_HighVoltage, 77), (TeslaTurret_IronPlated, 78), (TeslaTurret_ProjectileResistance, 79),
    (TeslaTurret_Supercharged, 80), (TeslaTurret_Ultracharged, 81), (TeslaTurret_EnhancedCoils, 82),
    (TeslaTurret_LightningBolts, 83), (FakeGoatTrap_IronPlated, 84), (FakeGoatTrap_Shrapnel, 85),
    (FakeGoatTrap_PoisonShrapnel, 86), (FakeGoatTrap_WindBlast, 87), (FakeGoatTrap_StunBlast, 88),
    (FakeGoatTrap_Placeholder5, 89), (FakeGoatTrap_Placeholder6, 90), (HarpoonTurret_SwiftHarpoon, 91),
    (HarpoonTurret_DrillingHarpoon, 92), (HarpoonTurret_EnhancedReel, 93), (HarpoonTurret_IronPlated, 94),
    (HarpoonTurret_ProjectileResistance, 95), (HarpoonTurret_SteelHarpoon, 96),
    (HarpoonTurret_BarbedHarpoon, 97), (SolarisTurret_SunfireBeam, 98), (SolarisTurret_IronPlated, 99),
    (SolarisTurret_ProjectileResistance, 100), (SolarisTurret_EnhancedReflector, 101),
    (SolarisTurret_SunPoisoning, 102), (SolarisTurret_BlindingLight, 103),
    (SolarisTurret_RotatorAttachment, 104), (ScattershotTurret_IronPlated, 105),
    (ScattershotTurret_ProjectileResistance, 106), (ScattershotTurret_IronStones, 107),
    (ScattershotTurret_HeavyStones, 108), (ScattershotTurret_ElfairyString, 109),
    (ScattershotTurret_GreasedCogs, 110), (ScattershotTurret_WideGroove, 111), (Hero_Boots, 112),
    (Hero_Shield, 113), (Hero_Boomerang, 114), (Hero_BiggerBag, 115), (Hero_Warhammer, 116),
    (Hero_WarHelm, 117), (Hero_FireBoots, 118), (Hero_Pickaxe, 119));

// Works from the name alone and keeps no state, so the part before the '_' has to be spelled like
// a TowerType enumerator. BearTrap_IronTeeth, value 22, gives BearTrap, which is 3 in TowerType.
// Renaming a tower kind therefore means renaming its flag in TowerFlags and its seven upgrades
// here as well, or the lookup no longer finds it. Hero_Boots gives the prefix Hero, which matches
// no kind, so code that goes through all upgrades logs one error for each of the eight hero values
// unless it leaves out 112 and above.
struct UpgradeTypeX {
    // The tower kind named before the first '_'; None, with an error, for a hero upgrade.
    static TowerType GetTowerType(UpgradeType type);
};

}  // namespace Gravik
