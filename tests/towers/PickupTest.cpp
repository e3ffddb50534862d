#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CombatFixture.h"
#include "core/objects/CacheObject.h"
#include "services/session/SaveFileManager.h"
#include "shared/EntityManager.h"
#include "towers/Inventory.h"
#include "towers/Pickups.h"

using namespace Gravik;

// A hero registered as "Hero", with 100 hit points, 50 armor at most and an inventory that writes
// down its events; the save starts with 10 scrap and 3 gold keys.
class PickupTest : public CombatTest {
protected:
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
        SaveFileManager::ClearStagedChanges();
        CombatTest::TearDown();
    }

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
    static SaveFile Saved() { return SaveFileManager::ReadOnlyState(); }

    Health* hero = nullptr;
    Inventory* inventory = nullptr;
    std::vector<std::string> lines;
};

TEST_F(PickupTest, TheInventoryMirrorsTheSaveAndTellsOnlyWhatChanged) {
    // The first frame's refresh told the counts the save holds.
    EXPECT_EQ(lines, (std::vector<std::string>{"scrap 10", "gold 3"}));
    lines.clear();
    SaveFileManager::Stage([](Ref<SaveFile>& file) { file.Value.NumScrap -= 4; });
    EXPECT_EQ(lines, (std::vector<std::string>{"scrap 6"}));
    // The clamp comes after the comparison: a negative value written to 0 tells 0 again.
    inventory->NumSilverKeys(-2);
    EXPECT_EQ(inventory->NumSilverKeys(), 0);
    inventory->NumScrap(0);
    inventory->NumScrap(-1);
    EXPECT_EQ(lines, (std::vector<std::string>{"scrap 6", "silver 0", "scrap 0", "scrap 0"}));
    EXPECT_EQ(inventory->GetKeyCount(KeyType::Gold), 3);
    EXPECT_EQ(inventory->GetKeyCount(static_cast<KeyType>(7)), 0);
}

TEST_F(PickupTest, KeysAndScrapCountOnceInTheInventoryAndAreStagedInTheSave) {
    lines.clear();
    Loot<Scrap>()->OnCollected(HeroId());
    auto* silver = Loot<Key>();
    silver->Type = KeyType::Silver;
    silver->OnCollected(HeroId());
    Loot<Key>()->OnCollected(HeroId());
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
    potion->OnCollected(HeroId());
    EXPECT_EQ(hero->CurrentHealth(), 100);

    EXPECT_TRUE(armor->CanCollect(HeroId()));
    armor->OnCollected(HeroId());
    EXPECT_EQ(hero->CurrentArmor(), 100);
    EXPECT_FALSE(armor->CanCollect(HeroId()));

    // A refused pickup's trigger is off for the shake, then on again.
    potion->OnCollectFailed(HeroId());
    auto* trigger = potion->GetComponent<engine::CircleCollider2D>();
    EXPECT_FALSE(trigger->enabled());
    StepSeconds(1.1f);
    EXPECT_TRUE(trigger->enabled());
}
