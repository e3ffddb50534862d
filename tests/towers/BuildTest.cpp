#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuildFixture.h"
#include "combat/Damage.h"
#include "combat/KnockbackEffect.h"
#include "combat/SlowEffect.h"
#include "engine/reflect/Reflect.h"
#include "towers/FireProjectile.h"
#include "towers/PowerStone.h"

using namespace Gravik;
using engine::Vector2;
using engine::Vector3;

namespace {

// A modifier that names the order it ran in on the tower.
class TagTowerModifier : public engine::Behaviour, public ITowerModifier {
public:
    std::string Mark;
    void Modify(engine::SceneObject& tower) override { tower.SetName(tower.name() + Mark); }
};

}  // namespace

GRAVIK_REFLECT(TagTowerModifier, "Test.TagTowerModifier") {
    type.Base<engine::Behaviour>().Field("Mark", &TagTowerModifier::Mark);
}

TEST_F(BuildTest, PaysGreenFirstThenYellowAndPinsTheGreenPartAsTheRefund) {
    struct Case {
        int green, yellow, cost;
        std::vector<std::string> lines;
        int greenAfter, yellowAfter, refund;
    };
    const std::vector<Case> cases = {
        {3, 2, 4, {"stones 4", "stones 1", "built 0"}, 0, 1, 3},
        {5, 2, 4, {"stones 3", "built 0"}, 1, 2, 4},
        {5, 2, 0, {"stones 7", "built 0"}, 5, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.green * 100 + c.yellow * 10 + c.cost);
        data->Cost = c.cost;
        build->InstantRecallAllTowers();
        // The recalled tower keeps its cell while its recall plays.
        StepSeconds(data->RecallAnimationDuration + 0.1f);
        build->NumGreenPowerStonesInPlay = 0;
        Equip(c.green, c.yellow);
        events.lines.clear();
        const int32_t id = BuildOne();
        EXPECT_EQ(events.lines, c.lines);
        EXPECT_EQ(build->NumGreenPowerStones(), c.greenAfter);
        EXPECT_EQ(build->NumYellowPowerStones(), c.yellowAfter);
        EXPECT_EQ(build->NumGreenPowerStonesInPlay, c.refund);
        EXPECT_EQ(RefundOf(id), c.refund);
        // The spent yellow stones left the save, so a refresh agrees with what the build left.
        EXPECT_EQ(Saved().NumYellowPowerStones, c.yellowAfter);
        build->RefreshTowers(Saved());
        EXPECT_EQ(build->NumGreenPowerStones(), c.greenAfter);
        EXPECT_EQ(build->NumYellowPowerStones(), c.yellowAfter);
    }
}

TEST_F(BuildTest, TwoTowersOfOneTemplateKeepRefundsOfTheirOwn) {
    Equip(5, 5);
    Place({0, 0});
    const int32_t first = BuildOne();
    Place({5, 0});
    const int32_t second = BuildOne();
    EXPECT_EQ(RefundOf(first), 4);
    EXPECT_EQ(RefundOf(second), 1);
    EXPECT_EQ(build->NumGreenPowerStonesInPlay, 5);
    EXPECT_EQ(Saved().NumYellowPowerStones, 2);
}

TEST_F(BuildTest, ChecksInTheirOrderAndKeepsTheSelection) {
    EXPECT_FALSE(build->HasSelectedTower());
    Vector3 position{9, 9, 9};
    BuildError error = BuildError::None;
    EXPECT_FALSE(build->CanBuildTower(position, error));
    EXPECT_EQ(error, BuildError::NoTowerSelected);
    EXPECT_EQ(position, (Vector3{0, 0, 0}));

    Equip(1, 0);
    events.lines.clear();
    build->TryBuildTower(0);
    EXPECT_EQ(events.lines, (std::vector<std::string>{"failed NotEnoughPowerStones"}));
    EXPECT_EQ(build->SelectedTower(), -1);

    Equip(8, 0);
    const int32_t id = BuildOne();
    ASSERT_NE(id, 0);
    events.lines.clear();
    build->TryBuildTower(2);
    EXPECT_EQ(events.lines, (std::vector<std::string>{"failed TowerAlreadyAtPosition"}));
    build->RecallTower(id);
    Step();
    EXPECT_EQ(build->NumTowersPlaced(), 0);

    Wall({0, 0}, {9, 9});
    events.lines.clear();
    build->TryBuildTower(2);
    EXPECT_EQ(events.lines, (std::vector<std::string>{"failed NoValidBuildPositionFound"}));

    // Unselectable slots are silent.
    events.lines.clear();
    build->TryBuildTower(1);
    build->TryBuildTower(-1);
    build->TryBuildTower(4);
    EXPECT_TRUE(events.lines.empty());
}

TEST_F(BuildTest, FindsTheCellInFrontTheOwnCellOrAnOffsetOne) {
    struct Case {
        Vector2 hero;
        Vector3 facing;
        std::vector<Vector2> walls;
        bool found;
        Vector3 at;
    };
    const std::vector<Case> cases = {
        {{3.4f, 2.0f}, {1, 0, 0}, {}, true, {4, 2, 0}},
        {{3.0f, 2.0f}, {1, 0, 0}, {}, true, {3, 2, 0}},
        {{3.4f, 2.0f}, {1, 0, 0}, {{4, 2}}, true, {3, 2, 0}},
        // Own cell and the one in front blocked: the first free offset cell, right, up, left, down.
        {{3.4f, 2.4f}, {1, 0, 0}, {{4, 2}, {3, 2}}, true, {3, 3, 0}},
        {{3.4f, 2.4f}, {1, 0, 0}, {{4, 2}, {3, 2}, {3, 3}}, false, {3, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hero.x * 10 + c.walls.size());
        std::vector<engine::SceneObject*> made;
        for (Vector2 w : c.walls) made.push_back(Wall(w, {0.8f, 0.8f}));
        Place(c.hero, c.facing);
        Vector3 at;
        EXPECT_EQ(build->GetBuildPosition(at), c.found);
        EXPECT_EQ(at, c.at);
        for (engine::SceneObject* w : made) engine::Object::DestroyImmediate(w);
    }
}

TEST_F(BuildTest, BuildsInOneFrameInactiveAndActivatesAfterTheBuildTime) {
    Equip(8, 0);
    bool inactiveWhenAnnounced = false;
    build->TowerBuilt.Add(
        [&](int32_t id, int32_t) { inactiveWhenAnnounced = !EntityManager::Get(id)->activeSelf(); });
    const int32_t id = BuildOne();
    engine::SceneObject* tower = EntityManager::Get(id);
    ASSERT_NE(tower, nullptr);
    EXPECT_TRUE(inactiveWhenAnnounced);
    EXPECT_EQ(tower->name(), "CrossbowTurret");
    EXPECT_EQ(TowerUtility::Instance().GetType(*tower), TowerType::CrossbowTurret);
    EXPECT_FALSE(movement->enabled());
    StepSeconds(0.15f);
    EXPECT_FALSE(tower->activeSelf());
    StepSeconds(0.1f);
    EXPECT_TRUE(tower->activeSelf());
    // The hero stands still for half a second after a build.
    EXPECT_FALSE(movement->enabled());
    StepSeconds(0.3f);
    EXPECT_TRUE(movement->enabled());
}

TEST_F(BuildTest, RunsItsModifiersInOrderOnEachTower) {
    auto* child = Make("Modifiers", &build->transform());
    child->AddComponent<TagTowerModifier>()->Mark = "-a";
    child->AddComponent<TagTowerModifier>()->Mark = "-b";
    // The modifiers are collected on the first frame of a build component.
    engine::SceneObject* hero = &build->sceneObject();
    engine::Object::DestroyImmediate(build);
    build = hero->AddComponent<Build>();
    Step();
    Equip(8, 0);
    const int32_t id = BuildOne();
    // They see the tower under its kind's name, before it is announced.
    engine::SceneObject* tower = EntityManager::Get(id);
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->name(), "CrossbowTurret-a-b");
}

TEST_F(BuildTest, CyclesThroughTheFilledSlots) {
    EXPECT_EQ(build->NextTower(), 0);
    EXPECT_EQ(build->PreviousTower(), 2);
    build->SelectedTower(0);
    EXPECT_EQ(build->NextTower(), 2);
    EXPECT_EQ(build->PreviousTower(), 2);
    SaveFileManager::Save([](Ref<SaveFile>& file) {
        file.Value.SetAllEquippedTowerData(
            {TowerType::CrossbowTurret, TowerType::None, TowerType::None, TowerType::None});
    });
    EXPECT_FALSE(build->CanSelectTower(2));
    EXPECT_EQ(build->NextTower(), 0);
    SaveFileManager::Save([](Ref<SaveFile>& file) {
        file.Value.SetAllEquippedTowerData(
            {TowerType::None, TowerType::None, TowerType::None, TowerType::None});
    });
    build->DeselectTowerNoCallback();
    EXPECT_EQ(build->NextTower(), 0);
    events.lines.clear();
    EXPECT_FALSE(build->TrySelectTower(2));
    EXPECT_TRUE(events.lines.empty());
}

TEST_F(BuildTest, RecallsTheTowerAheadOrTheNearest) {
    Equip(20, 0);
    Place({3, 0});
    const int32_t ahead = BuildOne();
    Place({-1, 0});
    const int32_t behind = BuildOne();
    Place({0, 0});
    EXPECT_EQ(build->GetRecallTowerIDByDirection({1, 0, 0}), ahead);
    EXPECT_EQ(build->GetRecallTowerIDByDirection({-1, 0, 0}), behind);
    // Neither ahead: the nearer; a zero direction takes the nearest.
    EXPECT_EQ(build->GetRecallTowerIDByDirection({0, 1, 0}), behind);
    EXPECT_EQ(build->GetRecallTowerIDByDirection({0, 0, 0}), behind);
    EXPECT_EQ(build->GetRecallTowerIDByPosition({2.6f, 0.2f, 0}), ahead);
    EXPECT_EQ(build->GetRecallTowerIDByPosition({2.4f, 0, 0}), std::nullopt);

    build->TryHighlightTowerInDirection({0.9f, 0.2f, 0});
    EXPECT_EQ(build->HighlightedTowerId(), ahead);
    events.lines.clear();
    build->TryRecallTowerInDirection({1, 0, 0});
    EXPECT_EQ(build->HighlightedTowerId(), std::nullopt);
    EXPECT_TRUE(events.lines.empty());  // the recall itself waits for the end of the frame
    Step();
    EXPECT_EQ(events.lines, (std::vector<std::string>{"recalled"}));
    EXPECT_EQ(build->PlacedTowerIDs(), (std::vector<int32_t>{behind}));
}

TEST_F(BuildTest, AKilledTowerIsADeathAndARecalledOneIsNot) {
    Equip(20, 0);
    data->RecallAnimationDuration = 0.75f;
    const int32_t killed = BuildOne();
    Place({4, 0});
    const int32_t recalled = BuildOne();
    StepSeconds(0.3f);
    events.lines.clear();
    EntityManager::Get<Health>(killed)->Kill();
    build->RecallTower(recalled);
    Step();
    EXPECT_EQ(events.lines, (std::vector<std::string>{"died", "recalled"}));
    EXPECT_EQ(build->NumTowersPlaced(), 0);
    // The recalled one plays its recall instead of a death: no corpse, hidden sprites, delayed by
    // the animation, and so is its refund.
    const Die* recall = EntityManager::Get<Die>(recalled);
    const Die* death = EntityManager::Get<Die>(killed);
    EXPECT_TRUE(recall->DisableSprites && recall->DoNotSpawnCorpse && recall->DestroyOnDie);
    EXPECT_EQ(recall->Delay, 0.75f);
    EXPECT_EQ(EntityManager::Get(recalled)->GetComponent<DropLoot>()->DropDelay, 0.75f);
    EXPECT_FALSE(death->DisableSprites || death->DoNotSpawnCorpse);
    // A recall of a dead tower does nothing.
    events.lines.clear();
    build->RecallTower(recalled);
    Step();
    EXPECT_TRUE(events.lines.empty());
    // The end of the recall animation takes the tower away and frees its cell.
    StepSeconds(1.0f);
    EntityManager::Get<Die>(recalled)->OnRecallAnimationComplete();
    EXPECT_FALSE(build->IsDyingOrRecalling(recalled));
}

TEST_F(BuildTest, ARecallInTheBuildFrameActivatesTheTower) {
    Equip(8, 0);
    const int32_t id = BuildOne();
    events.lines.clear();
    build->RecallTower(id);
    EXPECT_TRUE(EntityManager::Get(id)->activeSelf());
    Step();
    EXPECT_EQ(events.lines, (std::vector<std::string>{"recalled"}));
    EXPECT_EQ(build->NumTowersPlaced(), 0);
}

TEST_F(BuildTest, RecallsDistantTowersByThemselvesOutsideClassicTD) {
    Equip(8, 0);
    Place({30, 0});
    BuildOne();
    Place({0, 0});
    StepSeconds(1.1f);
    EXPECT_EQ(build->NumTowersPlaced(), 0);

    // Floor traps need no ground tag in ClassicTD, so no path graph is needed here.
    data->HasLifespan = true;
    GravikApplicationSettings::Instance().GameMode = GravikApplicationSettings::Game::GravikClassicTD;
    Equip(20, 0);
    Place({30, 3});
    BuildOne();
    Place({0, 0});
    StepSeconds(2.1f);
    EXPECT_EQ(build->NumTowersPlaced(), 1);
}

TEST_F(BuildTest, InstantRecallCreditsTheRefundsAndLeavesEarlierOnesInPlay) {
    data->Cost = 3;
    Equip(10, 3);
    const int32_t first = BuildOne();
    Place({3, 0});
    BuildOne();
    build->TowerCosts[0] = 2;
    Place({6, 0});
    BuildOne();
    ASSERT_EQ(build->NumGreenPowerStones(), 2);
    // The first tower's refund is on its way home when the hero teleports.
    build->RecallTower(first);
    Step();
    ASSERT_EQ(build->NumGreenPowerStonesInPlay, 8);
    events.lines.clear();
    int collected = 0;
    PowerStone::PowerStoneCollected().Add([&collected] { ++collected; });
    build->InstantRecallAllTowers();
    EXPECT_EQ(events.lines, (std::vector<std::string>{"stones 10"}));
    EXPECT_EQ(collected, 1);
    EXPECT_EQ(build->NumGreenPowerStones(), 7);
    EXPECT_EQ(build->NumGreenPowerStonesInPlay, 3);
    // Its stones arrive: the counts end as the save has them.
    build->NumGreenPowerStones(build->NumGreenPowerStones() + 3);
    build->NumGreenPowerStonesInPlay -= 3;
    EXPECT_EQ(build->NumGreenPowerStonesInPlay, 0);
    build->RefreshTowers(Saved());
    EXPECT_EQ(build->NumGreenPowerStones(), 10);
}

TEST_F(BuildTest, AFailedRefundDropDoesNotStayInPlay) {
    Equip(8, 0);
    const int32_t id = BuildOne();
    EntityManager::Get(id)->GetComponent<DropLoot>()->DropLootFailed.Invoke(
        EntityManager::Get(id)->GetComponent<DropLoot>()->LootTable->LootDrops.front(), 4);
    EXPECT_EQ(build->NumGreenPowerStonesInPlay, 4);
}

// A ClassicTD sale gives back r = the green paid times the sell multiplier, truncated; the rest of
// the green paid is spent for good, so refreshes between the build, the sale and the pickups of the
// r scrap never change the spendable count, and the pickups return exactly r.
TEST_F(BuildTest, AClassicTDSaleReturnsExactlyItsRefundAcrossRefreshes) {
    GravikApplicationSettings::Instance().GameMode = GravikApplicationSettings::Game::GravikClassicTD;
    build->ClassicTDSellMultiplier = 0.5f;
    engine::SceneObject* scrap = Make("ClassicTDScrapTemplate");
    build->ClassicTDScrapTemplate = scrap;
    Equip(7, 0);
    ASSERT_EQ(build->TowerCosts[0], 5);
    data->HasLifespan = true;  // a floor trap needs no ground tag, so no path graph either
    const int32_t id = BuildOne();
    EXPECT_EQ(RefundOf(id), 2);
    EXPECT_EQ(build->NumGreenPowerStonesInPlay, 2);
    EXPECT_EQ(build->NumGreenPowerStones(), 2);
    build->RefreshTowers(Saved());
    EXPECT_EQ(build->NumGreenPowerStones(), 2);
    build->RecallTower(id);
    Step();
    build->RefreshTowers(Saved());
    EXPECT_EQ(build->NumGreenPowerStones(), 2);
    for (int i = 0; i < 2; ++i) {
        build->NumGreenPowerStones(build->NumGreenPowerStones() + 1);
        build->NumGreenPowerStonesInPlay -= 1;
    }
    EXPECT_EQ(build->NumGreenPowerStones(), 4);
    build->RefreshTowers(Saved());
    EXPECT_EQ(build->NumGreenPowerStones(), 4);
    EXPECT_EQ(Saved().NumGreenPowerStones, 4);
}

// In ClassicTD a built tower hits for its data's ClassicTD damage (through its launcher when it has
// one, else its damage trigger) and takes its ClassicTD effects as they stand: a zero is written
// too, not skipped. In the other editions the template's values stand.
TEST_F(BuildTest, AClassicTDTowerTakesItsDataDamageAndEffectsZerosIncluded) {
    data->HasLifespan = true;  // a floor trap needs no ground tag, so no path graph either
    data->ClassicTDEffects = {0.0f, 0.25f, 0.0f};
    towerTemplate->AddComponent<Damage>()->Amount = 5;
    towerTemplate->AddComponent<KnockbackEffect>()->Amount = 2.0f;
    auto* slowTemplate = towerTemplate->AddComponent<SlowEffect>();
    slowTemplate->Amount = 0.5f;
    slowTemplate->Duration = 3.0f;
    struct Case {
        bool classicTD, launcher;
        int32_t classicTDDamage;
        int32_t launcherDamage, triggerDamage;
        float knockback, slow, slowDuration;
    };
    const std::vector<Case> cases = {
        {false, false, 9, 0, 5, 2.0f, 0.5f, 3.0f}, {true, false, 9, 0, 9, 0.0f, 0.25f, 0.0f},
        {true, false, 0, 0, 0, 0.0f, 0.25f, 0.0f}, {true, true, 6, 6, 5, 0.0f, 0.25f, 0.0f},
        {true, true, 0, 0, 5, 0.0f, 0.25f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.classicTD) + std::to_string(c.launcher) + " " +
                     std::to_string(c.classicTDDamage));
        if (c.classicTD && !GravikApplicationSettings::Instance().IsGravikClassicTD()) {
            // The build gathers its edition's modifiers when it is made.
            GravikApplicationSettings::Instance().GameMode = GravikApplicationSettings::Game::GravikClassicTD;
            engine::SceneObject* hero = &build->sceneObject();
            engine::Object::DestroyImmediate(build);
            build = hero->AddComponent<Build>();
            Step();
        }
        if (c.launcher && !towerTemplate->GetComponent<FireProjectile>()) {
            auto* launcher = towerTemplate->AddComponent<FireProjectile>();
            launcher->ProjectileTemplate = ProjectileTemplate();
            launcher->Damage = 4;
        }
        data->ClassicTDDamage = c.classicTDDamage;
        Equip(20, 0);
        Place({static_cast<float>(build->NumTowersPlaced()) * 2.0f, 0});
        engine::SceneObject* tower = EntityManager::Get(BuildOne());
        ASSERT_NE(tower, nullptr);
        const auto* launcher = tower->GetComponent<FireProjectile>();
        EXPECT_EQ(launcher ? launcher->Damage : 0, c.launcherDamage);
        EXPECT_EQ(tower->GetComponent<Damage>()->Amount, c.triggerDamage);
        EXPECT_EQ(tower->GetComponent<KnockbackEffect>()->Amount, c.knockback);
        EXPECT_EQ(tower->GetComponent<SlowEffect>()->Amount, c.slow);
        EXPECT_EQ(tower->GetComponent<SlowEffect>()->Duration, c.slowDuration);
    }
}
