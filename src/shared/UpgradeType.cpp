#include "shared/UpgradeType.h"

#include <string>

#include "core/collections/EnumUtility.h"
#include "engine/reflect/Reflect.h"

using namespace Gravik;

GRAVIK_REFLECT(UpgradeType, "UpgradeType") {
    using U = UpgradeType;
    type.Values({
        {"CrossbowTurret_SniperEye", U::CrossbowTurret_SniperEye},
        {"CrossbowTurret_PoisonArrows", U::CrossbowTurret_PoisonArrows},
        {"CrossbowTurret_GreasedGogs", U::CrossbowTurret_GreasedGogs},
        {"CrossbowTurret_GlidingArrows", U::CrossbowTurret_GlidingArrows},
        {"CrossbowTurret_PiercingArrows", U::CrossbowTurret_PiercingArrows},
        {"CrossbowTurret_ProjectileResistance", U::CrossbowTurret_ProjectileResistance},
        {"CrossbowTurret_DrillingArrows", U::CrossbowTurret_DrillingArrows},
        {"SpinbladeTurret_IronPlated", U::SpinbladeTurret_IronPlated},
        {"SpinbladeTurret_SteelBlades", U::SpinbladeTurret_SteelBlades},
        {"SpinbladeTurret_SteelPlated", U::SpinbladeTurret_SteelPlated},
        {"SpinbladeTurret_ArrowCuttingBlades", U::SpinbladeTurret_ArrowCuttingBlades},
        {"SpinbladeTurret_FlyingBlades", U::SpinbladeTurret_FlyingBlades},
        {"SpinbladeTurret_SerratedBlades", U::SpinbladeTurret_SerratedBlades},
        {"SpinbladeTurret_ProjectileResistance", U::SpinbladeTurret_ProjectileResistance},
        {"AxeTurret_IronPlated", U::AxeTurret_IronPlated},
        {"AxeTurret_SteelPlated", U::AxeTurret_SteelPlated},
        {"AxeTurret_SteelAxehead", U::AxeTurret_SteelAxehead},
        {"AxeTurret_GreasedCogs", U::AxeTurret_GreasedCogs},
        {"AxeTurret_SplittingAxe", U::AxeTurret_SplittingAxe},
        {"AxeTurret_ProjectileResistance", U::AxeTurret_ProjectileResistance},
        {"AxeTurret_CleavingAxe", U::AxeTurret_CleavingAxe},
        {"BearTrap_SturdyTrap", U::BearTrap_SturdyTrap},
        {"BearTrap_IronTeeth", U::BearTrap_IronTeeth},
        {"BearTrap_PoisonTeeth", U::BearTrap_PoisonTeeth},
        {"BearTrap_SpringBearTrap", U::BearTrap_SpringBearTrap},
        {"BearTrap_BarbedTeeth", U::BearTrap_BarbedTeeth},
        {"BearTrap_Placeholder5", U::BearTrap_Placeholder5},
        {"BearTrap_Placeholder6", U::BearTrap_Placeholder6},
        {"FlamethrowerTurret_Hellfire", U::FlamethrowerTurret_Hellfire},
        {"FlamethrowerTurret_WideNozzle", U::FlamethrowerTurret_WideNozzle},
        {"FlamethrowerTurret_HighPressurizer", U::FlamethrowerTurret_HighPressurizer},
        {"FlamethrowerTurret_IronPlated", U::FlamethrowerTurret_IronPlated},
        {"FlamethrowerTurret_ProjectileResistance", U::FlamethrowerTurret_ProjectileResistance},
        {"FlamethrowerTurret_EnhancedSwivel", U::FlamethrowerTurret_EnhancedSwivel},
        {"FlamethrowerTurret_SelfDestruct", U::FlamethrowerTurret_SelfDestruct},
        {"MortarTurret_SwiftShells", U::MortarTurret_SwiftShells},
        {"MortarTurret_GreasedCogs", U::MortarTurret_GreasedCogs},
        {"MortarTurret_IronPlated", U::MortarTurret_IronPlated},
        {"MortarTurret_ProjectileResistance", U::MortarTurret_ProjectileResistance},
        {"MortarTurret_PoisonShards", U::MortarTurret_PoisonShards},
        {"MortarTurret_WindBlast", U::MortarTurret_WindBlast},
        {"MortarTurret_WingedShells", U::MortarTurret_WingedShells},
        {"PunchTurret_IronPlated", U::PunchTurret_IronPlated},
        {"PunchTurret_SteelSprings", U::PunchTurret_SteelSprings},
        {"PunchTurret_GreasedCogs", U::PunchTurret_GreasedCogs},
        {"PunchTurret_StunningPunch", U::PunchTurret_StunningPunch},
        {"PunchTurret_BrassKnuckles", U::PunchTurret_BrassKnuckles},
        {"PunchTurret_ProjectileResistance", U::PunchTurret_ProjectileResistance},
        {"PunchTurret_SpikedKnuckles", U::PunchTurret_SpikedKnuckles},
        {"SpikeTrap_SteelSpikes", U::SpikeTrap_SteelSpikes},
        {"SpikeTrap_SturdyTrap", U::SpikeTrap_SturdyTrap},
        {"SpikeTrap_PoisonSpikes", U::SpikeTrap_PoisonSpikes},
        {"SpikeTrap_GreasedCogs", U::SpikeTrap_GreasedCogs},
        {"SpikeTrap_LongSpikes", U::SpikeTrap_LongSpikes},
        {"SpikeTrap_Placeholder5", U::SpikeTrap_Placeholder5},
        {"SpikeTrap_Placeholder6", U::SpikeTrap_Placeholder6},
        {"ZapTrap_SturdyTrap", U::ZapTrap_SturdyTrap},
        {"ZapTrap_EnhancedCoils", U::ZapTrap_EnhancedCoils},
        {"ZapTrap_HighVoltage", U::ZapTrap_HighVoltage},
        {"ZapTrap_ProtractibleRods", U::ZapTrap_ProtractibleRods},
        {"ZapTrap_ExtremeVoltage", U::ZapTrap_ExtremeVoltage},
        {"ZapTrap_OverPowered", U::ZapTrap_OverPowered},
        {"ZapTrap_Placeholder6", U::ZapTrap_Placeholder6},
        {"TarTrap_StickyTar", U::TarTrap_StickyTar},
        {"TarTrap_DurableTar", U::TarTrap_DurableTar},
        {"TarTrap_PoisonTar", U::TarTrap_PoisonTar},
        {"TarTrap_SturdyTrap", U::TarTrap_SturdyTrap},
        {"TarTrap_TarGeyser", U::TarTrap_TarGeyser},
        {"TarTrap_ThickTar", U::TarTrap_ThickTar},
        {"TarTrap_Placeholder6", U::TarTrap_Placeholder6},
        {"ChakramTurret_GlidingChakrams", U::ChakramTurret_GlidingChakrams},
        {"ChakramTurret_IronPlated", U::ChakramTurret_IronPlated},
        {"ChakramTurret_ProjectileResistance", U::ChakramTurret_ProjectileResistance},
        {"ChakramTurret_SteelChakrams", U::ChakramTurret_SteelChakrams},
        {"ChakramTurret_HeavyChakrams", U::ChakramTurret_HeavyChakrams},
        {"ChakramTurret_SawingChakrams", U::ChakramTurret_SawingChakrams},
        {"ChakramTurret_PoisonChakrams", U::ChakramTurret_PoisonChakrams},
        {"TeslaTurret_HighVoltage", U::TeslaTurret_HighVoltage},
        {"TeslaTurret_IronPlated", U::TeslaTurret_IronPlated},
        {"TeslaTurret_ProjectileResistance", U::TeslaTurret_ProjectileResistance},
        {"TeslaTurret_Supercharged", U::TeslaTurret_Supercharged},
        {"TeslaTurret_Ultracharged", U::TeslaTurret_Ultracharged},
        {"TeslaTurret_EnhancedCoils", U::TeslaTurret_EnhancedCoils},
        {"TeslaTurret_LightningBolts", U::TeslaTurret_LightningBolts},
        {"FakeGoatTrap_IronPlated", U::FakeGoatTrap_IronPlated},
        {"FakeGoatTrap_Shrapnel", U::FakeGoatTrap_Shrapnel},
        {"FakeGoatTrap_PoisonShrapnel", U::FakeGoatTrap_PoisonShrapnel},
        {"FakeGoatTrap_WindBlast", U::FakeGoatTrap_WindBlast},
        {"FakeGoatTrap_StunBlast", U::FakeGoatTrap_StunBlast},
        {"FakeGoatTrap_Placeholder5", U::FakeGoatTrap_Placeholder5},
        {"FakeGoatTrap_Placeholder6", U::FakeGoatTrap_Placeholder6},
        {"HarpoonTurret_SwiftHarpoon", U::HarpoonTurret_SwiftHarpoon},
        {"HarpoonTurret_DrillingHarpoon", U::HarpoonTurret_DrillingHarpoon},
        {"HarpoonTurret_EnhancedReel", U::HarpoonTurret_EnhancedReel},
        {"HarpoonTurret_IronPlated", U::HarpoonTurret_IronPlated},
        {"HarpoonTurret_ProjectileResistance", U::HarpoonTurret_ProjectileResistance},
        {"HarpoonTurret_SteelHarpoon", U::HarpoonTurret_SteelHarpoon},
        {"HarpoonTurret_BarbedHarpoon", U::HarpoonTurret_BarbedHarpoon},
        {"SolarisTurret_SunfireBeam", U::SolarisTurret_SunfireBeam},
        {"SolarisTurret_IronPlated", U::SolarisTurret_IronPlated},
        {"SolarisTurret_ProjectileResistance", U::SolarisTurret_ProjectileResistance},
        {"SolarisTurret_EnhancedReflector", U::SolarisTurret_EnhancedReflector},
        {"SolarisTurret_SunPoisoning", U::SolarisTurret_SunPoisoning},
        {"SolarisTurret_BlindingLight", U::SolarisTurret_BlindingLight},
        {"SolarisTurret_RotatorAttachment", U::SolarisTurret_RotatorAttachment},
        {"ScattershotTurret_IronPlated", U::ScattershotTurret_IronPlated},
        {"ScattershotTurret_ProjectileResistance", U::ScattershotTurret_ProjectileResistance},
        {"ScattershotTurret_IronStones", U::ScattershotTurret_IronStones},
        {"ScattershotTurret_HeavyStones", U::ScattershotTurret_HeavyStones},
        {"ScattershotTurret_ElfairyString", U::ScattershotTurret_ElfairyString},
        {"ScattershotTurret_GreasedCogs", U::ScattershotTurret_GreasedCogs},
        {"ScattershotTurret_WideGroove", U::ScattershotTurret_WideGroove},
        {"Hero_Boots", U::Hero_Boots},
        {"Hero_Shield", U::Hero_Shield},
        {"Hero_Boomerang", U::Hero_Boomerang},
        {"Hero_BiggerBag", U::Hero_BiggerBag},
        {"Hero_Warhammer", U::Hero_Warhammer},
        {"Hero_WarHelm", U::Hero_WarHelm},
        {"Hero_FireBoots", U::Hero_FireBoots},
        {"Hero_Pickaxe", U::Hero_Pickaxe},
    });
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
