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
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "towers/TowerType.h"
#include "towers/UpgradeType.h"

namespace {

// Declared out of value order, with a negative value that sorts last as unsigned.
enum class Shuffled : int32_t { Two = 2, Zero = 0, MinusOne = -1, One = 1 };
enum class Small : uint8_t { High = 200, Low = 3 };

}  // namespace

GRAVIK_REFLECT(Shuffled, "Test.Shuffled") {
    type.Values({{"Two", Shuffled::Two},
                 {"Zero", Shuffled::Zero},
                 {"MinusOne", Shuffled::MinusOne},
                 {"One", Shuffled::One}});
}
GRAVIK_REFLECT(Small, "Test.Small") {
    type.Values({{"High", Small::High}, {"Low", Small::Low}});
}

TEST(EnumUtility, ListsByUnsignedValue) {
    EXPECT_EQ(EnumUtility::GetNames<Shuffled>(),
              (std::vector<std::string>{"Zero", "One", "Two", "MinusOne"}));
    EXPECT_EQ(EnumUtility::GetValues<Shuffled>(),
              (std::vector<Shuffled>{Shuffled::Zero, Shuffled::One, Shuffled::Two, Shuffled::MinusOne}));
    EXPECT_EQ(EnumUtility::GetValues<Small>(), (std::vector<Small>{Small::Low, Small::High}));
    EXPECT_EQ(EnumUtility::Count<Shuffled>(), 4);
    EXPECT_EQ(EnumUtility::Max<Shuffled>({Shuffled::One, Shuffled::Two, Shuffled::MinusOne}), Shuffled::Two);
    EXPECT_EQ(EnumUtility::Max<Shuffled>({}), Shuffled::Zero);
}

TEST(EnumUtility, GameEnumsListInValueOrder) {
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
        ASSERT_EQ(c.names.size(), c.count) << c.first;
        EXPECT_EQ(c.names.front(), c.first);
        EXPECT_EQ(c.names.back(), c.last);
    }
    EXPECT_EQ(EnumUtility::GetNames<ContainerType>()[8], "GarrisonSpawnDirectionIndicators");
    EXPECT_EQ(EnumUtility::GetNames<TowerFlags>()[16], "ScattershotTurret");
}

TEST(EnumUtility, ParsesExactNamesOnly) {
    EXPECT_EQ(EnumUtility::Parse<ContainerType>("Particles"), ContainerType::Particles);
    EXPECT_EQ(EnumUtility::Parse<TowerType>("HarpoonTurret"), TowerType::HarpoonTurret);
    EXPECT_EQ(EnumUtility::Parse<UpgradeType>("HarpoonTurret_EnhancedReel"),
              UpgradeType::HarpoonTurret_EnhancedReel);
    EXPECT_EQ(EnumUtility::Parse<DestructibleType>("SupplyWagon_NotInYet"),
              DestructibleType::SupplyWagon_NotInYet);

    for (const char* bad : {"particles", "PARTICLES", " Particles", "Particle", "", "3"}) {
        EXPECT_THROW(EnumUtility::Parse<ContainerType>(bad), std::invalid_argument) << bad;
        ContainerType out = ContainerType::Misc;
        EXPECT_FALSE(EnumUtility::TryParse<ContainerType>(bad, out)) << bad;
        EXPECT_EQ(out, ContainerType::Misc) << "a failed parse leaves the result alone";
    }
    try {
        EnumUtility::Parse<AStarTag>("Lava");
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("Lava"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("AStarTag"), std::string::npos);
    }

    AStarElevation elevation{};
    EXPECT_TRUE(EnumUtility::TryParse<AStarElevation>("Stairs", elevation));
    EXPECT_EQ(elevation, AStarElevation::Stairs);
}

TEST(EnumUtility, NamesValuesAndValuesOutsideTheEnum) {
    EXPECT_EQ(EnumUtility::GetName(ContainerType::Corpses), "Corpses");
    EXPECT_EQ(EnumUtility::GetName(TowerFlags::All), "All");
    EXPECT_EQ(EnumUtility::GetName(static_cast<ContainerType>(10)), std::nullopt);
    EXPECT_EQ(EnumUtility::GetName(static_cast<TowerFlags>(3)), std::nullopt) << "a combination has no name";
    EXPECT_EQ(EnumUtility::GetName(static_cast<UpgradeType>(120)), std::nullopt);
}

TEST(UpgradeType, NameTableIsFixed) {
    struct Case {
        int value;
        const char* name;
    };
    const Case cases[] = {
        {0, "CrossbowTurret_SniperEye"},
        {2, "CrossbowTurret_GreasedGogs"},
        {93, "HarpoonTurret_EnhancedReel"},
        {109, "ScattershotTurret_ElfairyString"},
        {111, "ScattershotTurret_WideGroove"},
        {112, "Hero_Boots"},
        {114, "Hero_Boomerang"},
        {119, "Hero_Pickaxe"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EnumUtility::GetName(static_cast<UpgradeType>(c.value)), c.name) << c.value;
    EXPECT_EQ(EnumUtility::Count<UpgradeType>(), 120);
    // Values run without gaps, so a value is its index in the saved text.
    std::vector<UpgradeType> values = EnumUtility::GetValues<UpgradeType>();
    for (size_t i = 0; i < values.size(); ++i) ASSERT_EQ(static_cast<size_t>(values[i]), i);
}

TEST(UpgradeType, TowerUpgradesAreTheFirst112AndCached) {
    const std::vector<UpgradeType>& upgrades = UpgradeUtility::GetTowerUpgrades();
    ASSERT_EQ(upgrades.size(), 112u);
    EXPECT_EQ(upgrades.front(), UpgradeType::CrossbowTurret_SniperEye);
    EXPECT_EQ(upgrades.back(), UpgradeType::ScattershotTurret_WideGroove);
    EXPECT_EQ(&UpgradeUtility::GetTowerUpgrades(), &upgrades);
}

TEST(FlagsUtility, TestsAndCombinesBits) {
    EXPECT_TRUE(FlagsUtility::HasFlag(6, 4));
    EXPECT_FALSE(FlagsUtility::HasFlag(6, 5));
    EXPECT_TRUE(FlagsUtility::HasFlag(0, 0));
    EXPECT_TRUE(FlagsUtility::HasFlag(TowerFlags::All, TowerFlags::ScattershotTurret));
    EXPECT_FALSE(FlagsUtility::HasFlag(TowerFlags::BearTrap, TowerFlags::All));
    EXPECT_FALSE(FlagsUtility::HasCommonFlags(6, 1));
    EXPECT_FALSE(FlagsUtility::HasCommonFlags(6, 0));
    EXPECT_TRUE(FlagsUtility::HasCommonFlags(TowerFlags::All, TowerFlags::AxeTurret));

    EXPECT_EQ(FlagsUtility::WithFlag(1, true, 4, 2), 7);
    EXPECT_EQ(FlagsUtility::WithFlag(7, false, 4), 3);
    EXPECT_EQ(FlagsUtility::WithFlag(1, 4, 2), 7);
    EXPECT_EQ(FlagsUtility::WithFlag(5), 5);
    EXPECT_EQ(FlagsUtility::WithoutFlag(7, 1, 4), 2);
    EXPECT_EQ(FlagsUtility::WithFlag(TowerFlags::None, TowerFlags::CrossbowTurret, TowerFlags::BearTrap), 5);
    EXPECT_EQ(FlagsUtility::WithoutFlag(TowerFlags::All, TowerFlags::All), 0);

    EXPECT_EQ(FlagsUtility::IndexToFlags(0, 3, 35), 9);
    EXPECT_EQ(FlagsUtility::IndexToFlags(31), INT32_MIN);
    EXPECT_EQ(FlagsUtility::WithFlagIndex(1, 33), 3);
    EXPECT_EQ(FlagsUtility::IndexToFlags(), 0);
}

TEST(TowerTypeX, FlagsToTowerKinds) {
    struct Case {
        int32_t flags;
        std::vector<TowerType> towers;
    };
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
        EXPECT_EQ(static_cast<int32_t>(one), 1 << (t - 1));
        EXPECT_EQ(TowerTypeX::GetTowerTypes(one), std::vector<TowerType>{static_cast<TowerType>(t)});
    }
    EXPECT_EQ(TowerTypeX::WithTower(TowerFlags::CrossbowTurret, TowerType::CrossbowTurret),
              TowerFlags::CrossbowTurret);
}

TEST(TowerTypeX, WithTowerOfNoKindLeavesFlagsAndLogs) {
    engine::LogCapture log;
    EXPECT_EQ(TowerTypeX::WithTower(TowerFlags::BearTrap, TowerType::None), TowerFlags::BearTrap);
    EXPECT_EQ(TowerTypeX::WithTower(TowerFlags::None, static_cast<TowerType>(-3)), TowerFlags::None);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 2u);
}
