/*
 * These tests fix how enums are listed, named and parsed, how flag bits are combined, and how
 * tower flags map to tower kinds. Two small local enums show the sorting rules, and the game's own
 * enums are then checked by count, by first and last name, and for two of them entry by entry. The
 * flag tests work on plain integers as well as enums, and the tower tests convert in both
 * directions so that the two mappings are held to each other.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ai/AStarTag.h"
#include "combat/DestructibleType.h"
#include "core/collections/ComparisonX.h"
#include "core/collections/ContainerType.h"
#include "core/collections/EnumUtility.h"
#include "core/collections/FlagsUtility.h"
#include "engine/base/Enum.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "shared/TowerType.h"
#include "shared/UpgradeType.h"

using namespace Gravik;

namespace {

// Declared out of value order, with a negative value that sorts last as unsigned.
GRAVIK_ENUM(Shuffled, int32_t, (Two, 2), (Zero, 0), (MinusOne, -1), (One, 1));
// Declared high before low, and 200 would be -56 as a signed byte, so both declaration order and a
// signed comparison would put High first.
GRAVIK_ENUM(Small, uint8_t, (High, 200), (Low, 3));

}  // namespace

GRAVIK_REFLECT(Shuffled, "Test.Shuffled") {
    type.Values();
}
GRAVIK_REFLECT(Small, "Test.Small") {
    type.Values();
}

// Read as unsigned 32-bit, -1 becomes 4294967295, which is why MinusOne is listed after Two. Names
// and values have to come out in the same order, since callers may pair them by index.
TEST(EnumUtility, ListsByUnsignedValue) {
    EXPECT_EQ(EnumUtility::GetNames<Shuffled>(),
              (std::vector<std::string>{"Zero", "One", "Two", "MinusOne"}));
    EXPECT_EQ(EnumUtility::GetValues<Shuffled>(),
              (std::vector<Shuffled>{Shuffled::Zero, Shuffled::One, Shuffled::Two, Shuffled::MinusOne}));
    EXPECT_EQ(EnumUtility::GetValues<Small>(), (std::vector<Small>{Small::Low, Small::High}));
    EXPECT_EQ(EnumUtility::Count<Shuffled>(), 4);
    // Max compares signed values, unlike the listing: by the unsigned order MinusOne would win
    // here.
    EXPECT_EQ(EnumUtility::Max<Shuffled>({Shuffled::One, Shuffled::Two, Shuffled::MinusOne}), Shuffled::Two);
    // An empty list yields the value 0 instead of failing.
    EXPECT_EQ(EnumUtility::Max<Shuffled>({}), Shuffled::Zero);
}

TEST(EnumUtility, GameEnumsListInValueOrder) {
    // Each row holds the listed names with the expected first name, last name and count. A new
    // member added to one of these enums changes its count, so its row must be updated with it.
    struct Case {
        std::vector<std::string> names;
        std::string first, last;
        size_t count;
    };
    const Case cases[] = {
        {EnumUtility::GetNames<ContainerType>(), "Towers", "Misc", 10},
        {EnumUtility::GetNames<DestructibleType>(), "Any_DefaultLootTableUseOnly",
         "DestructibleSunfellCrystal2", 21},
        {EnumUtility::GetNames<AStarTag>(), "None", "ClassicTD_NonPath_NotBuildable", 8},
        {EnumUtility::GetNames<AStarElevation>(), "Ground", "Stairs", 3},
        {EnumUtility::GetNames<TowerType>(), "None", "ScattershotTurret", 17},
        {EnumUtility::GetNames<TowerFlags>(), "None", "All", 18},
        {EnumUtility::GetNames<Comparison>(), "EqualTo", "NotEqualTo", 6},
        {EnumUtility::GetNames<UpgradeType>(), "CrossbowTurret_SniperEye", "Hero_Pickaxe", 120},
    };
    for (const auto& c : cases) {
        // Asserted, not just expected: a wrong size ends the test before front() and back() could
        // be called on an empty list.
        ASSERT_EQ(c.names.size(), c.count) << c.first;
        EXPECT_EQ(c.names.front(), c.first);
        EXPECT_EQ(c.names.back(), c.last);
    }
    EXPECT_EQ(EnumUtility::GetNames<ContainerType>()[8], "GarrisonSpawnDirectionIndicators");
    // The 18 names are None, sixteen single flags and All, so index 16 is the highest single flag
    // and All follows at 17.
    EXPECT_EQ(EnumUtility::GetNames<TowerFlags>()[16], "ScattershotTurret");
}

TEST(EnumUtility, ParsesExactNamesOnly) {
    EXPECT_EQ(EnumUtility::Parse<ContainerType>("Particles"), ContainerType::Particles);
    EXPECT_EQ(EnumUtility::Parse<TowerType>("HarpoonTurret"), TowerType::HarpoonTurret);
    EXPECT_EQ(EnumUtility::Parse<UpgradeType>("HarpoonTurret_EnhancedReel"),
              UpgradeType::HarpoonTurret_EnhancedReel);
    EXPECT_EQ(EnumUtility::Parse<DestructibleType>("SupplyWagon_NotInYet"),
              DestructibleType::SupplyWagon_NotInYet);

    // Covers wrong case, a leading space, a shortened name, empty text and a number: none is
    // trimmed, folded, completed or read as a value.
    for (const char* bad : {"particles", "PARTICLES", " Particles", "Particle", "", "3"}) {
        EXPECT_THROW(EnumUtility::Parse<ContainerType>(bad), std::invalid_argument) << bad;
        // Preset to a real member other than the zero value, so a failed parse that reset the
        // result would show.
        ContainerType out = ContainerType::Misc;
        EXPECT_FALSE(EnumUtility::TryParse<ContainerType>(bad, out)) << bad;
        EXPECT_EQ(out, ContainerType::Misc) << "a failed parse leaves the result alone";
    }
    // The message must hold both the rejected text and the enum's name, so that a bad entry in
    // data can be traced from the error alone.
    try {
        EnumUtility::Parse<AStarTag>("Lava");
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("Lava"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("AStarTag"), std::string::npos);
    }

    // Starts at zero, so the check below passes only if a successful parse writes its result.
    AStarElevation elevation{};
    EXPECT_TRUE(EnumUtility::TryParse<AStarElevation>("Stairs", elevation));
    EXPECT_EQ(elevation, AStarElevation::Stairs);
}

TEST(EnumUtility, NamesValuesAndValuesOutsideTheEnum) {
    EXPECT_EQ(EnumUtility::GetName(ContainerType::Corpses), "Corpses");
    EXPECT_EQ(EnumUtility::GetName(TowerFlags::All), "All");
    // The ten container types use 0 to 9, so 10 is the first value without a name.
    EXPECT_EQ(EnumUtility::GetName(static_cast<ContainerType>(10)), std::nullopt);
    EXPECT_EQ(EnumUtility::GetName(static_cast<TowerFlags>(3)), std::nullopt) << "a combination has no name";
    // The 120 upgrades end at 119, so this is the first value past the table.
    EXPECT_EQ(EnumUtility::GetName(static_cast<UpgradeType>(120)), std::nullopt);
}

// Saves store these values and names, so each table is checked whole, value by value.
template <typename E, size_t N>
void ExpectStoredTable(const char* const (&names)[N]) {
    // N is deduced from the array, so the expected count follows the table. If it differs the
    // helper returns here, before a longer or shorter enum sets off a mismatch for each shifted
    // entry.
    ASSERT_EQ(EnumUtility::Count<E>(), static_cast<int>(N));
    const std::vector<E> values = EnumUtility::GetValues<E>();
    // Guards values[i] in the loop against running past the end of the list.
    ASSERT_EQ(values.size(), N);
    for (size_t i = 0; i < N; ++i) {
        // Values run without gaps, so a value is its index in the saved text.
        EXPECT_EQ(static_cast<size_t>(values[i]), i);
        // Name and parse are checked separately, so a text that can be written but not read back,
        // or the reverse, is caught.
        EXPECT_EQ(EnumUtility::GetName(static_cast<E>(i)), names[i]) << i;
        EXPECT_EQ(EnumUtility::Parse<E>(names[i]), static_cast<E>(i)) << names[i];
    }
    // The value right after the table must have no name; together with the count this rules out an
    // extra entry at the end.
    EXPECT_EQ(EnumUtility::GetName(static_cast<E>(N)), std::nullopt);
}

TEST(UpgradeType, NameTableIsFixed) {
    // A name's position is its value: each of the sixteen tower and trap groups has seven slots,
    // so group g (from 0) starts at 7 * g, and the hero entries run from 112 to 119. Inserting,
    // removing or moving a line shifts every later value and breaks existing saves. The
    // placeholder entries hold their slots for the same reason: BearTrap_Placeholder5 is 21 + 5 =
    // 26, and without it SpikeTrap_SteelSpikes would no longer be 49.
    const char* const names[] = {
        "CrossbowTurret_SniperEye",
        "CrossbowTurret_PoisonArrows",
        "CrossbowTurret_GreasedGogs",
        "CrossbowTurret_GlidingArrows",
        "CrossbowTurret_PiercingArrows",
        "CrossbowTurret_ProjectileResistance",
        "CrossbowTurret_DrillingArrows",
        "SpinbladeTurret_IronPlated",
        "SpinbladeTurret_SteelBlades",
        "SpinbladeTurret_SteelPlated",
        "SpinbladeTurret_ArrowCuttingBlades",
        "SpinbladeTurret_FlyingBlades",
        "SpinbladeTurret_SerratedBlades",
        "SpinbladeTurret_ProjectileResistance",
        "AxeTurret_IronPlated",
        "AxeTurret_SteelPlated",
        "AxeTurret_SteelAxehead",
        "AxeTurret_GreasedCogs",
        "AxeTurret_SplittingAxe",
        "AxeTurret_ProjectileResistance",
        "AxeTurret_CleavingAxe",
        "BearTrap_SturdyTrap",
        "BearTrap_IronTeeth",
        "BearTrap_PoisonTeeth",
        "BearTrap_SpringBearTrap",
        "BearTrap_BarbedTeeth",
        "BearTrap_Placeholder5",
        "BearTrap_Placeholder6",
        "FlamethrowerTurret_Hellfire",
        "FlamethrowerTurret_WideNozzle",
        "FlamethrowerTurret_HighPressurizer",
        "FlamethrowerTurret_IronPlated",
        "FlamethrowerTurret_ProjectileResistance",
        "FlamethrowerTurret_EnhancedSwivel",
        "FlamethrowerTurret_SelfDestruct",
        "MortarTurret_SwiftShells",
        "MortarTurret_GreasedCogs",
        "MortarTurret_IronPlated",
        "MortarTurret_ProjectileResistance",
        "MortarTurret_PoisonShards",
        "MortarTurret_WindBlast",
        "MortarTurret_WingedShells",
        "PunchTurret_IronPlated",
        "PunchTurret_SteelSprings",
        "PunchTurret_GreasedCogs",
        "PunchTurret_StunningPunch",
        "PunchTurret_BrassKnuckles",
        "PunchTurret_ProjectileResistance",
        "PunchTurret_SpikedKnuckles",
        "SpikeTrap_SteelSpikes",
        "SpikeTrap_SturdyTrap",
        "SpikeTrap_PoisonSpikes",
        "SpikeTrap_GreasedCogs",
        "SpikeTrap_LongSpikes",
        "SpikeTrap_Placeholder5",
        "SpikeTrap_Placeholder6",
        "ZapTrap_SturdyTrap",
        "ZapTrap_EnhancedCoils",
        "ZapTrap_HighVoltage",
        "ZapTrap_ProtractibleRods",
        "ZapTrap_ExtremeVoltage",
        "ZapTrap_OverPowered",
        "ZapTrap_Placeholder6",
        "TarTrap_StickyTar",
        "TarTrap_DurableTar",
        "TarTrap_PoisonTar",
        "TarTrap_SturdyTrap",
        "TarTrap_TarGeyser",
        "TarTrap_ThickTar",
        "TarTrap_Placeholder6",
        "ChakramTurret_GlidingChakrams",
        "ChakramTurret_IronPlated",
        "ChakramTurret_ProjectileResistance",
        "ChakramTurret_SteelChakrams",
        "ChakramTurret_HeavyChakrams",
        "ChakramTurret_SawingChakrams",
        "ChakramTurret_PoisonChakrams",
        "TeslaTurret_HighVoltage",
        "TeslaTurret_IronPlated",
        "TeslaTurret_ProjectileResistance",
        "TeslaTurret_Supercharged",
        "TeslaTurret_Ultracharged",
        "TeslaTurret_EnhancedCoils",
        "TeslaTurret_LightningBolts",
        "FakeGoatTrap_IronPlated",
        "FakeGoatTrap_Shrapnel",
        "FakeGoatTrap_PoisonShrapnel",
        "FakeGoatTrap_WindBlast",
        "FakeGoatTrap_StunBlast",
        "FakeGoatTrap_Placeholder5",
        "FakeGoatTrap_Placeholder6",
        "HarpoonTurret_SwiftHarpoon",
        "HarpoonTurret_DrillingHarpoon",
        "HarpoonTurret_EnhancedReel",
        "HarpoonTurret_IronPlated",
        "HarpoonTurret_ProjectileResistance",
        "HarpoonTurret_SteelHarpoon",
        "HarpoonTurret_BarbedHarpoon",
        "SolarisTurret_SunfireBeam",
        "SolarisTurret_IronPlated",
        "SolarisTurret_ProjectileResistance",
        "SolarisTurret_EnhancedReflector",
        "SolarisTurret_SunPoisoning",
        "SolarisTurret_BlindingLight",
        "SolarisTurret_RotatorAttachment",
        "ScattershotTurret_IronPlated",
        "ScattershotTurret_ProjectileResistance",
        "ScattershotTurret_IronStones",
        "ScattershotTurret_HeavyStones",
        "ScattershotTurret_ElfairyString",
        "ScattershotTurret_GreasedCogs",
        "ScattershotTurret_WideGroove",
        "Hero_Boots",
        "Hero_Shield",
        "Hero_Boomerang",
        "Hero_BiggerBag",
        "Hero_Warhammer",
        "Hero_WarHelm",
        "Hero_FireBoots",
        "Hero_Pickaxe",
    };
    ExpectStoredTable<UpgradeType>(names);
}

TEST(DestructibleType, NameTableIsFixed) {
    // Positions are the stored values here too, from 0 for the loot table entry to 20 for the last
    // crystal. SupplyWagon_NotInYet has to keep slot 6, or NithingPole1 and everything after it
    // would move down by one.
    const char* const names[] = {
        "Any_DefaultLootTableUseOnly",
        "Crate",
        "Pot",
        "Wheat",
        "Shrub",
        "ControlStation",
        "SupplyWagon_NotInYet",
        "NithingPole1",
        "NithingPole2",
        "NithingPole3",
        "NithingPole4",
        "DestructibleCrystal1",
        "DestructibleCrystal2",
        "DestructibleCrystal3",
        "DestructibleCrystal4",
        "DestructibleBones1",
        "DestructibleBones2",
        "DestructibleCoal1",
        "DestructibleCoal2",
        "DestructibleSunfellCrystal1",
        "DestructibleSunfellCrystal2",
    };
    ExpectStoredTable<DestructibleType>(names);
}

TEST(FlagsUtility, TestsAndCombinesBits) {
    // HasFlag needs all the asked bits: 6 is 110 in binary, so it has 4 (100) but not 5 (101),
    // whose lowest bit is missing. Asking for no bits is always met, hence true for 0 and 0.
    EXPECT_TRUE(FlagsUtility::HasFlag(6, 4));
    EXPECT_FALSE(FlagsUtility::HasFlag(6, 5));
    EXPECT_TRUE(FlagsUtility::HasFlag(0, 0));
    EXPECT_TRUE(FlagsUtility::HasFlag(TowerFlags::All, TowerFlags::ScattershotTurret));
    EXPECT_FALSE(FlagsUtility::HasFlag(TowerFlags::BearTrap, TowerFlags::All));
    // HasCommonFlags needs just one shared bit, so an empty mask gives false, the opposite of
    // HasFlag with 0.
    EXPECT_FALSE(FlagsUtility::HasCommonFlags(6, 1));
    EXPECT_FALSE(FlagsUtility::HasCommonFlags(6, 0));
    EXPECT_TRUE(FlagsUtility::HasCommonFlags(TowerFlags::All, TowerFlags::AxeTurret));

    // With a bool in second place the call sets or clears the flags that follow: 1 with 4 and 2
    // set is 7, and 7 with 4 cleared is 3.
    EXPECT_EQ(FlagsUtility::WithFlag(1, true, 4, 2), 7);
    EXPECT_EQ(FlagsUtility::WithFlag(7, false, 4), 3);
    // Here the second argument is an int, so it must be taken as a flag and not as the bool of the
    // form above.
    EXPECT_EQ(FlagsUtility::WithFlag(1, 4, 2), 7);
    EXPECT_EQ(FlagsUtility::WithFlag(5), 5);
    EXPECT_EQ(FlagsUtility::WithoutFlag(7, 1, 4), 2);
    // The combined result compares with a plain integer: CrossbowTurret is 1 and BearTrap is 4,
    // giving 5.
    EXPECT_EQ(FlagsUtility::WithFlag(TowerFlags::None, TowerFlags::CrossbowTurret, TowerFlags::BearTrap), 5);
    EXPECT_EQ(FlagsUtility::WithoutFlag(TowerFlags::All, TowerFlags::All), 0);

    // Indexes wrap at 32 bits: 35 lands on bit 3 again, so bits 0 and 3 give 1 + 8 = 9.
    EXPECT_EQ(FlagsUtility::IndexToFlags(0, 3, 35), 9);
    // Bit 31 is the sign bit, so the result is the lowest 32-bit integer.
    EXPECT_EQ(FlagsUtility::IndexToFlags(31), INT32_MIN);
    // Index 33 wraps to bit 1, which adds 2 to the 1 already there.
    EXPECT_EQ(FlagsUtility::WithFlagIndex(1, 33), 3);
    EXPECT_EQ(FlagsUtility::IndexToFlags(), 0);
}

TEST(TowerTypeX, FlagsToTowerKinds) {
    struct Case {
        int32_t flags;
        std::vector<TowerType> towers;
    };
    // Bit n stands for kind n + 1. So 5, with bits 0 and 2, gives kinds 1 and 3, and 0x8001, with
    // bits 0 and 15, gives kinds 1 and 16. Towers come out in rising bit order.
    const Case cases[] = {
        {0, {}},
        {5, {TowerType::CrossbowTurret, TowerType::BearTrap}},
        {0x8001, {TowerType::CrossbowTurret, TowerType::ScattershotTurret}},
        {0x10000, {}},  // a bit past the last kind names no tower
    };
    for (const auto& c : cases)
        EXPECT_EQ(TowerTypeX::GetTowerTypes(static_cast<TowerFlags>(c.flags)), c.towers) << c.flags;

    std::vector<TowerType> all = TowerTypeX::GetTowerTypes(TowerFlags::All);
    ASSERT_EQ(all.size(), 16u);
    EXPECT_EQ(all.front(), TowerType::CrossbowTurret);
    EXPECT_EQ(all.back(), TowerType::ScattershotTurret);

    // WithTower and GetTowerTypes agree for every kind.
    for (int t = 1; t <= 16; ++t) {
        TowerFlags one = TowerTypeX::WithTower(TowerFlags::None, static_cast<TowerType>(t));
        // Kind 1 is bit 0 and kind 16 is bit 15, so the flags and the kinds must be kept in the
        // same order.
        EXPECT_EQ(static_cast<int32_t>(one), 1 << (t - 1));
        EXPECT_EQ(TowerTypeX::GetTowerTypes(one), std::vector<TowerType>{static_cast<TowerType>(t)});
    }
    // Adding a tower that is already in the set changes nothing; an implementation that added or
    // toggled the bit would fail here.
    EXPECT_EQ(TowerTypeX::WithTower(TowerFlags::CrossbowTurret, TowerType::CrossbowTurret),
              TowerFlags::CrossbowTurret);
}

// A kind below 1 has no bit, and 1 << (t - 1) would shift by a negative amount, which C++ leaves
// undefined. Such a kind has to be turned away before the shift, with the flags returned as they
// came and one warning per call.
TEST(TowerTypeX, WithTowerOfNoKindLeavesFlagsAndLogs) {
    engine::LogCapture log;
    EXPECT_EQ(TowerTypeX::WithTower(TowerFlags::BearTrap, TowerType::None), TowerFlags::BearTrap);
    EXPECT_EQ(TowerTypeX::WithTower(TowerFlags::None, static_cast<TowerType>(-3)), TowerFlags::None);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 2u);
}
