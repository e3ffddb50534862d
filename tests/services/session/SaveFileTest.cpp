/*
 * Checks the save record itself: its starting values for each edition, its progress, its upgrades
 * and its towers. Most tests change a SaveFile or GameProgress held in memory and read it back.
 * The one about continuing goes through SaveFileManager instead, staging progress and asking
 * whether a save exists. Several starting values and the first level depend on the edition, which
 * has to be set before a default record is made.
 */
#include <gtest/gtest.h>

#include "AssertRecorder.h"
#include "SessionFixture.h"
#include "engine/base/Log.h"
#include "services/data/TowerData.h"

using namespace Gravik;

using Game = GravikApplicationSettings::Game;

class SaveFileTest : public SessionFixture {};

TEST_F(SaveFileTest, StartingValuesDependOnTheEdition) {
    GravikApplicationSettings::Instance().Version = "0.9.1";
    // Both editions share one set of starting values. The upgrades are absent here, which is not
    // the same as a string of zeros.
    for (Game edition : {Game::Gravik, Game::GravikPrologue}) {
        SetEdition(edition);
        const SaveFile fresh = SaveFile::Default();
        EXPECT_EQ(fresh.Version, "0.9.1");
        EXPECT_EQ(fresh.CurrentProgressString(), "1.0.0");
        EXPECT_EQ(fresh.UnlockedProgressString(), "1.0.0");
        EXPECT_EQ(fresh.NumGreenPowerStones, 0);
        EXPECT_EQ(fresh.EquippedTower_0, TowerType::None);
        EXPECT_EQ(fresh.UnlockedTowers, TowerFlags::None);
        EXPECT_FALSE(fresh.UnlockedUpgradesString.has_value());
    }

    SetEdition(Game::GravikClassicTD);
    const SaveFile classic = SaveFile::Default();
    EXPECT_EQ(classic.Version, "0.9.1");
    EXPECT_EQ(classic.CurrentProgressString(), "1.1.0");
    EXPECT_EQ(classic.UnlockedProgressString(), "1.1.0");
    EXPECT_EQ(classic.NumGreenPowerStones, 30);
    EXPECT_EQ(classic.EquippedTower_0, TowerType::SpinbladeTurret);
    EXPECT_EQ(classic.EquippedTower_1, TowerType::CrossbowTurret);
    EXPECT_EQ(classic.EquippedTower_2, TowerType::None);
    // 33 is 1 + 32, so two flags are set, as many as there are towers in the slots.
    EXPECT_EQ(static_cast<int32_t>(classic.UnlockedTowers), 33);
    // Two upgrades are owned, at positions 112 and 114. The string ends at the highest owned
    // position, hence 115 characters.
    std::string upgrades(115, '0');
    upgrades[112] = upgrades[114] = '1';
    EXPECT_EQ(classic.UnlockedUpgradesString, upgrades);
    // The settings are shared by the whole process, so the version is emptied again for the tests
    // that follow.
    GravikApplicationSettings::Instance().Version.clear();
}

TEST_F(SaveFileTest, ASaveWorthContinuingLiesPastTheEditionsFirstLevel) {
    struct Case {
        Game edition;
        int chapter, level;
        bool exists;
    };
    // The boundary is the edition's starting place: 1.0 for the first two editions, 1.1 for the
    // classic one. Level 1.1 therefore counts as progress in Gravik but not in GravikClassicTD.
    const Case cases[] = {
        {Game::Gravik, 1, 0, false},         {Game::Gravik, 1, 1, true},
        {Game::Gravik, 2, 0, true},          {Game::GravikPrologue, 1, 0, false},
        {Game::GravikPrologue, 1, 1, true},  {Game::GravikClassicTD, 1, 1, false},
        {Game::GravikClassicTD, 1, 2, true}, {Game::GravikClassicTD, 2, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << static_cast<int>(c.edition) << " " << c.chapter << "." << c.level);
        // This also discards what the previous row staged, even when the edition stays the same.
        // Otherwise 1.1 from the second row would still count when the third row starts.
        SetEdition(c.edition);
        EXPECT_FALSE(SaveFileManager::DoesSaveFileExist());  // a fresh record never has one
        // The case is captured by value, since a staged change is kept and applied again whenever
        // the view is rebuilt.
        SaveFileManager::Stage([c](Ref<SaveFile>& f) { f.Value.SetCurrentLevel(c.chapter, c.level, 0); });
        EXPECT_EQ(SaveFileManager::DoesSaveFileExist(), c.exists);
        // Progress is what counts, not a file on disk.
        EXPECT_FALSE(SaveFileManager::FileExist(SaveFileManager::DefaultFileId));
    }
}

TEST_F(SaveFileTest, UpgradesArePositionsInAStringThatNeverShrinks) {
    SaveFile file;
    EXPECT_FALSE(file.HasUpgrade(static_cast<UpgradeType>(0)));
    // With no string yet, unlocking position 5 creates one padded with zeros up to that position,
    // six characters in all.
    file.UnlockUpgrade(static_cast<UpgradeType>(5));
    EXPECT_EQ(file.UnlockedUpgradesString, "000001");
    file.UnlockUpgrade(static_cast<UpgradeType>(2));
    EXPECT_EQ(file.UnlockedUpgradesString, "001001");
    // The last digit turns to 0 but stays in place, so the length remains 6.
    file.RemoveUpgrade(static_cast<UpgradeType>(5));
    EXPECT_EQ(file.UnlockedUpgradesString, "001000");
    // Position 10 lies past the end. Removing it must not lengthen the string, and asking for it
    // below answers false.
    file.RemoveUpgrade(static_cast<UpgradeType>(10));
    EXPECT_EQ(file.UnlockedUpgradesString, "001000");
    EXPECT_TRUE(file.HasUpgrade(static_cast<UpgradeType>(2)));
    EXPECT_FALSE(file.HasUpgrade(static_cast<UpgradeType>(5)));
    EXPECT_FALSE(file.HasUpgrade(static_cast<UpgradeType>(10)));
}

TEST_F(SaveFileTest, PrintUpgradesNamesEachOwnedUpgrade) {
    SaveFile file;
    {
        engine::LogCapture log;
        file.PrintUpgrades();
        EXPECT_EQ(log.Messages(), std::vector<std::string>{"No upgrades."});
    }
    // Unlocked in the opposite order to the expected text, which shows that the list follows the
    // upgrades' positions and not the order of unlocking.
    file.UnlockUpgrade(UpgradeType::Hero_Boomerang);
    file.UnlockUpgrade(UpgradeType::Hero_Boots);
    engine::LogCapture log;
    file.PrintUpgrades();
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"Upgrades:\n - Hero_Boots\n - Hero_Boomerang\n"});
}

TEST_F(SaveFileTest, EquippingASlotUnlocksTheTower) {
    SaveFile file;
    // There is no slot 7, so no slot changes, but the tower is unlocked all the same.
    file.SetEquippedTowerData(7, TowerType::MortarTurret);
    EXPECT_EQ(file.EquippedTower_0, TowerType::None);
    EXPECT_EQ(file.UnlockedTowers, TowerFlags::MortarTurret);

    file.SetEquippedTowerData(0, TowerType::AxeTurret);
    // Emptying the slot takes the tower out of it and leaves it unlocked, so the AxeTurret flag is
    // still set below.
    file.SetEquippedTowerData(0, TowerType::None);
    EXPECT_EQ(file.EquippedTower_0, TowerType::None);
    EXPECT_EQ(static_cast<int32_t>(file.UnlockedTowers),
              static_cast<int32_t>(TowerFlags::MortarTurret) | static_cast<int32_t>(TowerFlags::AxeTurret));

    // Five towers for four slots. The fifth finds no slot, yet it is unlocked like the others. The
    // None in the third place leaves slot 2 empty.
    file.SetAllEquippedTowerData({TowerType::BearTrap, TowerType::ZapTrap, TowerType::None,
                                  TowerType::SpikeTrap, TowerType::TeslaTurret});
    EXPECT_EQ(file.EquippedTower_1, TowerType::ZapTrap);
    EXPECT_EQ(file.EquippedTower_3, TowerType::SpikeTrap);
    EXPECT_TRUE(static_cast<int32_t>(file.UnlockedTowers) & static_cast<int32_t>(TowerFlags::TeslaTurret));
}

TEST(GameProgressTest, TextEqualityAndHash) {
    const GameProgress p(2, 3, 1);
    EXPECT_EQ(p.ToString(), "2.3.1");
    EXPECT_NE(p, p.WithCheckpoint(2));
    EXPECT_EQ(p, GameProgress(2, 3, 1));
    // The With calls return changed copies and can be chained. The parts not named carry over,
    // here checkpoint 1.
    EXPECT_EQ(p.WithChapter(5).WithLevel(0).ToString(), "5.0.1");
    struct Case {
        GameProgress progress;
        int32_t hash;
    };
    // The first value is 2 + 3 * 16 + 1 * 2^28, so chapter, level and checkpoint land in separate
    // bits. Exact numbers are compared, so a change to the formula shows up here.
    const Case cases[] = {
        {{2, 3, 1}, 268435506},
        {{0, 0, 0}, 0},
        // Negative values: left shifts wrap, right shifts carry the sign.
        {{1, -1, -16}, -15},
    };
    for (const Case& c : cases) EXPECT_EQ(c.progress.GetHashCode(), c.hash) << c.progress.ToString();
}

TEST(GameProgressTest, TheLastLevelCannotBeIncrementedAndOnlyLosesItsCheckpoint) {
    // No level is registered in a test run, so every place is the last one.
    GameProgress p(3, 4, 2);
    // Both questions leave the progress as it is. Only the failed increment below changes it,
    // resetting checkpoint 2 to 0 although it returns false.
    EXPECT_TRUE(p.IsLastLevel());
    EXPECT_FALSE(p.CanIncrementLevel());
    EXPECT_EQ(p.ToString(), "3.4.2");
    EXPECT_FALSE(p.IncrementLevel());
    EXPECT_EQ(p.ToString(), "3.4.0");
}

TEST_F(SaveFileTest, TowerDataComesForTheSlotsAndTheUnlockedKinds) {
    SetEdition(Game::GravikClassicTD);
    SaveFile file = SaveFile::Default();
    const auto slots = file.GetAllEquippedTowerData();
    // One entry for each slot, with null for an empty one, so callers have to check entries before
    // using them.
    ASSERT_EQ(slots.size(), 4u);
    ASSERT_NE(slots[0], nullptr);
    ASSERT_NE(slots[1], nullptr);
    EXPECT_EQ(slots[0]->name(), "SpinbladeTurretData");
    EXPECT_EQ(slots[1]->name(), "CrossbowTurretData");
    EXPECT_EQ(slots[2], nullptr);
    EXPECT_EQ(file.GetEquippedTowerData(1), slots[1]);

    // Flag order, not the order of unlocking.
    file.UnlockTower(TowerType::MortarTurret);
    std::vector<std::string> names;
    for (TowerData* data : file.GetAllUnlockedTowerData()) names.push_back(data->name());
    EXPECT_EQ(names,
              (std::vector<std::string>{"CrossbowTurretData", "MortarTurretData", "SpinbladeTurretData"}));

    // Recording starts only now, so the single message belongs to slot 4, one past the last slot,
    // which yields null.
    AssertRecorder asserts;
    EXPECT_EQ(file.GetEquippedTowerData(4), nullptr);
    EXPECT_EQ(asserts.Messages().size(), 1u);
}
