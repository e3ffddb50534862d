/*
 * Checks how a place in the story decides what a save file holds when a level starts: unlocked
 * towers, filled slots, green stones and hero upgrades. The plain tests call the queries and
 * ApplyLevelStart directly, on a small hand-written sequence and local SaveFile objects. The
 * fixture tests instead fire ScreenLoaded and read the result back through SaveFileManager, so
 * they run on the shipped settings. Both the save and the game mode outlive a single test, which
 * is why SetUp writes a known progress and TearDown puts the mode back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "FreshSave.h"
#include "services/screens/ScreenManager.h"
#include "services/session/SaveFileManager.h"
#include "services/settings/GravikApplicationSettings.h"
#include "towers/TowerUnlocks.h"

using namespace engine;
using namespace Gravik;

namespace {

using Towers = std::vector<TowerType>;

// Two entries share level {1, 1}, at checkpoints 0 and 4, so that a query by checkpoint and one by
// level give different answers.
TowerUnlockSequence Sequence() {
    return {{{{1, 1, 0}, TowerType::CrossbowTurret},
             {{1, 1, 4}, TowerType::SpinbladeTurret},
             {{1, 2, 0}, TowerType::AxeTurret},
             {{2, 1, 0}, TowerType::BearTrap}}};
}

TEST(TowerUnlockSequenceTest, QueriesByCheckpointAndByLevelKeepTheEntriesOrder) {
    const TowerUnlockSequence s = Sequence();
    // Checkpoint 3 lies between the entries at 0 and 4, so only the first is reached; at 4 the
    // entry itself counts.
    EXPECT_EQ(s.GetUnlockedTowersForCheckpoint({1, 1, 3}), Towers{TowerType::CrossbowTurret});
    EXPECT_EQ(s.GetUnlockedTowersForCheckpoint({1, 1, 4}),
              (Towers{TowerType::CrossbowTurret, TowerType::SpinbladeTurret}));
    // The numbers compare from left to right: the 9 at the end cannot lift {1, 0, 9} over {1, 1,
    // 0}.
    EXPECT_EQ(s.GetUnlockedTowersForCheckpoint({1, 0, 9}), Towers{});
    EXPECT_EQ(s.GetUnlockedTowersForCheckpoint({3, 0, 0}).size(), 4u);
    // By level the last number is ignored, so {1, 1, 0} already includes the tower of {1, 1, 4}.
    EXPECT_EQ(s.GetUnlockedTowersForLevel({1, 1, 0}),
              (Towers{TowerType::CrossbowTurret, TowerType::SpinbladeTurret}));
    EXPECT_EQ(s.GetUnlockedTowersForLevel({1, 2, 9}),
              (Towers{TowerType::CrossbowTurret, TowerType::SpinbladeTurret, TowerType::AxeTurret}));
    // No entry stands at {1, 1, 7} exactly, so the checkpoint question answers no while the level
    // question answers yes.
    EXPECT_TRUE(s.DoesLevelUnlockTower({1, 1, 7}));
    EXPECT_FALSE(s.DoesCheckpointUnlockTower({1, 1, 7}));
    EXPECT_TRUE(s.DoesCheckpointUnlockTower({1, 1, 4}));
    EXPECT_EQ(s.GetTowerUnlockForLevel({1, 1, 9}), TowerType::CrossbowTurret) << "the first of the level";
    EXPECT_EQ(s.GetTowerUnlockForCheckpoint({1, 1, 4}), TowerType::SpinbladeTurret);
    // No match answers none rather than failing.
    EXPECT_EQ(s.GetTowerUnlockForLevel({1, 3, 0}), TowerType::None);
    EXPECT_EQ(s.GetTowerUnlockForCheckpoint({1, 1, 1}), TowerType::None);
}

TEST(TowerUnlockSequenceTest, TheGreenStonesFollowThePlaceInTheStory) {
    // The rows sit on both sides of a step where they can: {1, 1, 1} has 0 and {1, 1, 2} has 2,
    // {1, 1, 5} has 2 and {1, 1, 6} has 4. The last row drops from 8 back to 6, so the count must
    // not be taken as one that only grows.
    const struct {
        GameProgress at;
        int32_t green;
    } cases[] = {
        {{1, 0, 5}, 0}, {{1, 1, 0}, 0}, {{1, 1, 1}, 0}, {{1, 1, 2}, 2}, {{1, 1, 5}, 2}, {{1, 1, 6}, 4},
        {{1, 2, 2}, 4}, {{1, 2, 3}, 5}, {{1, 3, 0}, 6}, {{2, 1, 0}, 6}, {{3, 1, 0}, 6}, {{4, 2, 0}, 6},
        {{4, 3, 0}, 7}, {{5, 1, 0}, 7}, {{6, 1, 0}, 8}, {{7, 1, 0}, 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TowerUnlockManager::GreenPowerStonesFor(c.at), c.green) << c.at.ToString();
}

TEST(TowerUnlockSequenceTest, ALevelStartUnlocksFillsEmptySlotsSetsStonesAndGivesTheHeroUpgrades) {
    const TowerUnlockSequence s = Sequence();
    SaveFile fresh;
    // Past the crossbow at checkpoint 0 but short of the spinblade at 4, so one slot is filled and
    // the next stays empty.
    fresh.CurrentProgress = {1, 1, 3};
    TowerUnlockManager::ApplyLevelStart(fresh, s);
    EXPECT_EQ(TowerTypeX::GetTowerTypes(fresh.UnlockedTowers), Towers{TowerType::CrossbowTurret});
    EXPECT_EQ(fresh.EquippedTower_0, TowerType::CrossbowTurret);
    EXPECT_EQ(fresh.EquippedTower_1, TowerType::None);
    EXPECT_EQ(fresh.NumGreenPowerStones, 2);
    EXPECT_TRUE(fresh.HasUpgrade(UpgradeType::Hero_Boomerang));
    EXPECT_TRUE(fresh.HasUpgrade(UpgradeType::Hero_Boots));

    SaveFile start;
    start.CurrentProgress = {1, 1, 1};
    // Starting from 9 tells setting from adding, since adding 0 would leave 9.
    start.NumGreenPowerStones = 9;
    TowerUnlockManager::ApplyLevelStart(start, s);
    EXPECT_EQ(start.NumGreenPowerStones, 0) << "set, not added";
    EXPECT_FALSE(start.HasUpgrade(UpgradeType::Hero_Boomerang));
    EXPECT_FALSE(start.HasUpgrade(UpgradeType::Hero_Boots));

    // Slot k only ever takes the k-th unlocked tower, and a taken slot stays.
    SaveFile equipped;
    // Unlocked here, in order, are crossbow, spinblade and axe. Slot 0 is taken, so the crossbow
    // is equipped nowhere; slot 1 gets the spinblade; slot 2 is taken, and the axe does not move
    // on to slot 3.
    equipped.CurrentProgress = {1, 2, 0};
    equipped.EquippedTower_0 = TowerType::MortarTurret;
    equipped.EquippedTower_2 = TowerType::TeslaTurret;
    TowerUnlockManager::ApplyLevelStart(equipped, s);
    EXPECT_EQ(equipped.EquippedTower_0, TowerType::MortarTurret);
    EXPECT_EQ(equipped.EquippedTower_1, TowerType::SpinbladeTurret);
    EXPECT_EQ(equipped.EquippedTower_2, TowerType::TeslaTurret);
    EXPECT_EQ(equipped.EquippedTower_3, TowerType::None);
}

class TowerUnlockManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartSaveOver();
        SaveFileManager::Save([](Ref<SaveFile>& f) { f.Value.CurrentProgress = {1, 1, 0}; });
    }
    void TearDown() override {
        // The mode lives in a shared instance, so the classic mode set by one test would otherwise
        // reach the next.
        GravikApplicationSettings::Instance().GameMode = GravikApplicationSettings::Game::Gravik;
        EngineTest::TearDown();
    }
};

TEST_F(TowerUnlockManagerTest, ALevelScenesLoadWritesTheShippedStoryStartToTheSaveFile) {
    Make("Unlocks")->AddComponent<TowerUnlockManager>();
    ScreenManager::ScreenLoaded.Invoke(GameScreen::MainMenuScene);
    EXPECT_EQ(SaveFileManager::CommittedState()->UnlockedTowers, TowerFlags::None) << "menus change nothing";
    ScreenManager::ScreenLoaded.Invoke(GameScreen::LevelScene);
    SaveFileManager::Load();  // what the file holds
    const SaveFile saved = SaveFileManager::ReadOnlyState();
    EXPECT_EQ(TowerTypeX::GetTowerTypes(saved.UnlockedTowers), Towers{TowerType::CrossbowTurret});
    EXPECT_EQ(saved.EquippedTower_0, TowerType::CrossbowTurret);
    EXPECT_EQ(saved.NumGreenPowerStones, 0);
}

TEST_F(TowerUnlockManagerTest, ClassicTDLeavesTheSaveAlone) {
    GravikApplicationSettings::Instance().GameMode = GravikApplicationSettings::Game::GravikClassicTD;
    SceneObject* object = Make("Unlocks");
    auto* manager = object->AddComponent<TowerUnlockManager>();
    // In the classic mode the component is already destroyed when AddComponent returns, so the
    // level load below must find nobody to change the save.
    EXPECT_TRUE(manager->IsDestroyed());
    ScreenManager::ScreenLoaded.Invoke(GameScreen::LevelScene);
    EXPECT_EQ(SaveFileManager::CommittedState()->UnlockedTowers, TowerFlags::None);
    // The classic mode has a list of its own: it begins with the axe, where the story start gives
    // the crossbow.
    EXPECT_EQ(TowerUnlockSettings::Instance().GravikClassicTD.TowerUnlocks.front().Tower,
              TowerType::AxeTurret);
}

}  // namespace
