/*
 * Lets a hero collect scrap, keys, potions, armor and collectibles, and checks the effect on the
 * inventory, the save, the hero's health and armor, or an attached interaction. Most tests call
 * the pickup's methods directly with the hero's entity id; the last one leaves the taking to a
 * magnet over simulated time. Inventory events are kept as text in order of arrival, so one
 * comparison checks values, order and the absence of extra events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CombatFixture.h"
#include "combat/CollectLoot.h"
#include "core/objects/CacheObject.h"
#include "core/scene/Layer.h"
#include "scripting/MachineManager.h"
#include "services/session/SaveFileManager.h"
#include "shared/EntityManager.h"
#include "towers/Collectible.h"
#include "towers/Inventory.h"
#include "towers/Pickups.h"

using namespace Gravik;

// A hero registered as "Hero", with 100 hit points, 50 armor at most and an inventory that writes
// down its events; the save starts with 10 scrap and 3 gold keys.
class PickupTest : public CombatTest {
protected:
    // The order matters: the save is filled before the Inventory exists, and the listeners are
    // added before the first Step, whose refresh tells the starting counts. Listeners added after
    // it would miss them.
    void SetUp() override {
        CombatTest::SetUp();
        SaveFileManager::UseDefaultFile();
        SaveFileManager::ClearStagedChanges();
        SaveFileManager::Save([](Ref<SaveFile>& file) {
            file.Value.NumScrap = 10;
            file.Value.NumGoldKeys = 3;
        });
        hero = MakeHealth("Hero", Team::Hero, {0, 0}, 100, "Player", [](Health& h) {
            h.sceneObject().AddComponent<CacheObject>()->Mode = CacheMode::Name;
            h.sceneObject().AddComponent<Inventory>();
        });
        inventory = hero->GetComponent<Inventory>();
        inventory->ScrapUpdated.Add([this](int32_t n) { lines.push_back("scrap " + std::to_string(n)); });
        inventory->GoldKeysUpdated.Add([this](int32_t n) { lines.push_back("gold " + std::to_string(n)); });
        inventory->SilverKeysUpdated.Add(
            [this](int32_t n) { lines.push_back("silver " + std::to_string(n)); });
        Step();
    }
    void TearDown() override {
        // Staged changes live in static state, so they are dropped here to keep them from the next
        // test.
        SaveFileManager::ClearStagedChanges();
        CombatTest::TearDown();
    }

    // The object stays inactive until its trigger and pickup are both on it, then gets one frame.
    // Callers set fields such as Type on the returned pickup, so these must be set before it is
    // collected.
    template <typename T>
    T* Loot() {
        engine::SceneObject* o = Inactive("Loot", {3, 3});
        o->AddComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
        T* pickup = o->AddComponent<T>();
        o->SetActive(true);
        Step();
        return pickup;
    }
    int32_t HeroId() const { return EntityManager::GetID(*hero); }
    // Returned by value: a snapshot that later staging does not change.
    static SaveFile Saved() { return SaveFileManager::ReadOnlyState(); }

    Health* hero = nullptr;
    Inventory* inventory = nullptr;
    std::vector<std::string> lines;
};

TEST_F(PickupTest, TheInventoryMirrorsTheSaveAndTellsOnlyWhatChanged) {
    // The first frame's refresh told the counts the save holds.
    EXPECT_EQ(lines, (std::vector<std::string>{"scrap 10", "gold 3"}));
    lines.clear();
    // Staging reaches the inventory at once, without a Step. Gold is unchanged, so it is not told
    // again.
    SaveFileManager::Stage([](Ref<SaveFile>& file) { file.Value.NumScrap -= 4; });
    EXPECT_EQ(lines, (std::vector<std::string>{"scrap 6"}));
    // The clamp comes after the comparison: a negative value written to 0 tells 0 again.
    inventory->NumSilverKeys(-2);
    EXPECT_EQ(inventory->NumSilverKeys(), 0);
    inventory->NumScrap(0);
    // The stored count is 0 and -1 differs from it, so the change passes the comparison, is
    // clamped to 0 and is told a second time.
    inventory->NumScrap(-1);
    EXPECT_EQ(lines, (std::vector<std::string>{"scrap 6", "silver 0", "scrap 0", "scrap 0"}));
    EXPECT_EQ(inventory->GetKeyCount(KeyType::Gold), 3);
    // A key type outside the enum counts as 0 instead of failing.
    EXPECT_EQ(inventory->GetKeyCount(static_cast<KeyType>(7)), 0);
}

TEST_F(PickupTest, KeysAndScrapCountOnceInTheInventoryAndAreStagedInTheSave) {
    lines.clear();
    Loot<Scrap>()->OnCollected(HeroId());
    auto* silver = Loot<Key>();
    silver->Type = KeyType::Silver;
    silver->OnCollected(HeroId());
    // A key whose Type is left alone is gold.
    Loot<Key>()->OnCollected(HeroId());
    // The inventory also follows the save, yet each gain is told once: 10 + 1, 0 + 1 and 3 + 1.
    EXPECT_EQ(lines, (std::vector<std::string>{"scrap 11", "silver 1", "gold 4"}));
    EXPECT_EQ(Saved().NumScrap, 11);
    EXPECT_EQ(Saved().NumSilverKeys, 1);
    EXPECT_EQ(Saved().NumGoldKeys, 4);
}

TEST_F(PickupTest, PotionsAndArmorAreRefusedUntilTheHeroNeedsThem) {
    auto* potion = Loot<HealthPotion>();
    auto* armor = Loot<Armor>();
    hero->MaxHealth = 100;
    EXPECT_FALSE(potion->CanCollect(HeroId()));
    hero->TakeDamage(30);
    ASSERT_LT(hero->CurrentHealth(), 100);
    EXPECT_TRUE(potion->CanCollect(HeroId()));
    // OnCollected applies the effect but leaves the object alive; destroying it is up to the
    // collector. That is why the same potion can serve for the refusal below.
    potion->OnCollected(HeroId());
    EXPECT_EQ(hero->CurrentHealth(), 100);

    EXPECT_TRUE(armor->CanCollect(HeroId()));
    armor->OnCollected(HeroId());
    EXPECT_EQ(hero->CurrentArmor(), 100);
    EXPECT_FALSE(armor->CanCollect(HeroId()));

    // A refused pickup shakes its scale with its trigger off, then stands as it was, trigger on.
    potion->OnCollectFailed(HeroId());
    auto* trigger = potion->GetComponent<engine::CircleCollider2D>();
    EXPECT_FALSE(trigger->enabled());
    // The two waits fall on either side of the shake's end: still running at 0.3 s, over at 1.1 s.
    StepSeconds(0.3f);
    EXPECT_NE(potion->transform().localScale(), engine::Vector3(1, 1, 1));
    EXPECT_FALSE(trigger->enabled());
    StepSeconds(0.8f);
    EXPECT_TRUE(trigger->enabled());
    EXPECT_EQ(potion->transform().localScale(), engine::Vector3(1, 1, 1));
}

namespace {

// Both collectibles share one instance, so flipping `on` changes the answer without touching
// either of them.
struct Switch : IInteractionRequirement {
    bool on = false;
    bool IsRequirementMet() override { return on; }
};

struct Interactions : IMachineInteraction {
    std::vector<std::string> seen;
    void DoAction(engine::SceneObject* interactor) override {
        // A null interactor is written as "-", so it shows up in the comparison instead of
        // crashing.
        seen.push_back(interactor ? interactor->name() : "-");
    }
};

}  // namespace

// The hero's loot magnet takes a collectible like loot: it runs the interaction for the machine's
// player only while the requirement holds, and is taken and destroyed either way.
TEST_F(PickupTest, ACollectibleIsTakenLikeLootAndInteractsOnlyWhenItsRequirementHolds) {
    engine::SceneObject* player = Make("Player");
    Make("Machine")->AddComponent<PuzzleMachine::MachineManager>();
    engine::SceneObject* magnet = Inactive("Magnet", {0, 0});
    magnet->transform().SetParent(&hero->transform());
    magnet->AddComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
    // A radius of 5 around the hero covers both collectibles, at x 2 and -2.
    magnet->GetComponent<engine::CircleCollider2D>()->SetRadius(5);
    magnet->AddComponent<CollectLoot>();
    magnet->SetActive(true);
    auto requirement = std::make_shared<Switch>();
    auto interactions = std::make_shared<Interactions>();
    // Loot() has already activated the object and stepped a frame when these fields are filled in,
    // so they must be set before the magnet finishes taking it. The Handle lets the caller see
    // that the object was destroyed.
    auto make = [&](engine::Vector2 at) {
        auto* collectible = Loot<Collectible>();
        collectible->transform().SetPosition({at.x, at.y, 0});
        collectible->Requirement = requirement;
        collectible->OnCollect = interactions;
        collectible->OnCollectSoundEffect = "ObjectCollectibleCollect";
        return engine::Handle<Collectible>(collectible);
    };
    const engine::Handle<Collectible> locked = make({2, 0});
    EXPECT_EQ(locked->sceneObject().layer(), static_cast<int>(Layer::Collectible));
    StepSeconds(2.0f);
    EXPECT_FALSE(locked) << "taken and destroyed";
    EXPECT_TRUE(interactions->seen.empty());

    requirement->on = true;
    const engine::Handle<Collectible> open = make({-2, 0});
    StepSeconds(2.0f);
    EXPECT_FALSE(open);
    // The list was empty after the locked one, so this single entry comes from the open one. It
    // names the machine's player, not the hero that collected it.
    EXPECT_EQ(interactions->seen, std::vector<std::string>{player->name()});
}
