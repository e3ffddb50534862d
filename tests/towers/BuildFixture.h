/*
 * Prepares a hero who can build towers, with a known save, tower template and price. SetUp works
 * from the outside in: edition and save first, then the template and its data entry, then the
 * equipped slots, and last the hero, who wakes with these in place. Tests move the hero with
 * Place, build with BuildOne or the Build itself, and read the outcome from the event lines, the
 * refund on a placed tower or the saved state.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FreshSave.h"
#include "TowersFixture.h"
#include "ai/Movement.h"
#include "combat/Die.h"
#include "combat/DropLoot.h"
#include "engine/reflect/Reflect.h"
#include "services/data/TowerData.h"
#include "services/session/SaveFileManager.h"
#include "services/settings/GravikApplicationSettings.h"
#include "shared/EntityManager.h"
#include "towers/Build.h"

namespace Gravik {

// Writes down every event of the build, in order.
struct BuildEvents {
    std::vector<std::string> lines;
    // The handlers keep a pointer to this recorder, so it must stay where it is for as long as the
    // build can raise events. Listening twice would write each line twice.
    void Listen(Build& build) {
        build.PowerStonesUpdated.Add([this](int32_t n) { lines.push_back("stones " + std::to_string(n)); });
        build.TowerBuilt.Add(
            [this](int32_t, int32_t slot) { lines.push_back("built " + std::to_string(slot)); });
        build.TowerBuildFailed.Add(
            [this](BuildError e) { lines.push_back("failed " + std::string(engine::EnumName(e))); });
        build.TowerDied.Add([this](int32_t) { lines.push_back("died"); });
        build.TowerRecalled.Add([this](int32_t) { lines.push_back("recalled"); });
        build.SelectedTowerUpdated.Add(
            [this](int32_t t) { lines.push_back("selected " + std::to_string(t)); });
    }
};

// A hero with a build and a mover at the origin, facing down, and the crossbow turret equipped in
// slots 0 and 2: a tower template whose loot table's first entry is a stone.
class BuildTest : public TowersTest {
protected:
    void SetUp() override {
        TowersTest::SetUp();
        GravikApplicationSettings::Instance().GameMode = GravikApplicationSettings::Game::Gravik;
        StartSaveOver();
        stone = Make("GreenPowerStoneTemplate");
        // Inactive, so the stone serves as a loot template without taking part in the scene.
        stone->SetActive(false);
        towerTemplate =
            MakeTemplate(R"({"objects": [{"id": 1, "name": "CrossbowTurretTemplate", "tag": "Tower",
            "components": [
            {"type": "Entity", "id": 2},
            {"type": "Rigidbody2D", "id": 3, "fields": {"bodyType": "Kinematic"}},
            {"type": "CircleCollider2D", "id": 4, "fields": {"isTrigger": true, "radius": 0.4}},
            {"type": "Health", "id": 5, "fields": {"Team": "Hero", "MaxHealth": 10}},
            {"type": "Die", "id": 6},
            {"type": "DropLoot", "id": 7}]}]})");
        // The loot table is filled in code because its entry points at the stone object made
        // above.
        towerTemplate->GetComponent<DropLoot>()->LootTable = std::make_shared<LootTable>();
        auto entry = std::make_shared<LootDrop>();
        entry->LootTemplate = stone;
        towerTemplate->GetComponent<DropLoot>()->LootTable->LootDrops.push_back(entry);
        data = TowerUtility::Instance().GetData(TowerType::CrossbowTurret);
        // Stops SetUp before the writes below go through a null pointer.
        ASSERT_NE(data, nullptr);
        data->Template = towerTemplate;
        // The two prices differ, so a test can tell which one was charged.
        data->Cost = 4;
        data->ClassicTDCost = 5;
        // Three green and two yellow stones make five: neither colour alone covers the cost of 4,
        // and one stone would be left after paying it.
        Equip(3, 2);
        engine::SceneObject* hero = Inactive("Hero", {0, 0}, "Player");
        build = hero->AddComponent<Build>();
        movement = AddMover(*hero);
        // Activated after both components are on, so each can find the other when the hero wakes.
        hero->SetActive(true);
        Step();
        // Listening starts after the first frame, so events raised while the hero starts up are
        // not in the lines.
        events.Listen(*build);
    }
    void TearDown() override {
        // Dropped while the test's own folder is still set up, so no staged change reaches the
        // next test.
        SaveFileManager::ClearStagedChanges();
        GravikApplicationSettings::Instance().GameMode = GravikApplicationSettings::Game::Gravik;
        TowersTest::TearDown();
    }

    // The hero's mover and what goes with it, added before the hero wakes.
    virtual Movement* AddMover(engine::SceneObject& hero) { return hero.AddComponent<Movement>(); }

    static void Equip(int green, int yellow) {
        // Earlier staged changes are discarded first, so they are not saved along with the new
        // stones and slots.
        SaveFileManager::ClearStagedChanges();
        SaveFileManager::Save([green, yellow](Ref<SaveFile>& file) {
            file.Value.NumGreenPowerStones = green;
            file.Value.NumYellowPowerStones = yellow;
            file.Value.SetAllEquippedTowerData(
                {TowerType::CrossbowTurret, TowerType::None, TowerType::CrossbowTurret, TowerType::None});
        });
    }

    void Place(engine::Vector2 at, engine::Vector3 facing = {0, -1, 0}) {
        build->transform().SetPosition({at.x, at.y, 0});
        movement->Facing = facing;
    }

    int32_t BuildOne(int slot = 0) {
        // Success is judged by the count of placed towers, and the newest tower's id is taken from
        // the end of the list. A failed build is reported but does not stop the test; the result
        // is then an older tower's id, or 0 if none stands.
        const int before = build->NumTowersPlaced();
        build->TryBuildTower(slot);
        EXPECT_EQ(build->NumTowersPlaced(), before + 1);
        const std::vector<int32_t> ids = build->PlacedTowerIDs();
        return ids.empty() ? 0 : ids.back();
    }

    static int32_t RefundOf(int32_t id) {
        engine::SceneObject* tower = EntityManager::Get(id);
        // A missing tower, loot component, table or entry gives -1, which keeps it apart from a
        // real refund of 0. The first entry is read because SetUp puts the stone there.
        auto* drop = tower ? tower->GetComponent<DropLoot>() : nullptr;
        return drop && drop->LootTable && !drop->LootTable->LootDrops.empty()
                   ? drop->LootTable->LootDrops.front()->Amount.Value()
                   : -1;
    }

    // Returned by value, so a test can keep it and compare it with a later one.
    static SaveFile Saved() { return SaveFileManager::ReadOnlyState(); }

    // Plain pointers that the fixture does not free; data comes from the TowerUtility singleton,
    // not from the World.
    engine::SceneObject* stone = nullptr;
    engine::SceneObject* towerTemplate = nullptr;
    TowerData* data = nullptr;
    Build* build = nullptr;
    Movement* movement = nullptr;
    BuildEvents events;
};

}  // namespace Gravik
