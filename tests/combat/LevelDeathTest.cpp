#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShippedLevelTest.h"
#include "combat/CharacterData.h"
#include "combat/Corpse.h"
#include "combat/Die.h"
#include "combat/Health.h"
#include "combat/KnockbackEffect.h"
#include "core/objects/ContainerManager.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteFiles.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "fx/FadeSpriteRenderer.h"
#include "scripting/CheckpointTrigger.h"
#include "services/screens/ScreenManager.h"
#include "services/session/SaveFileManager.h"
#include "services/settings/GravikApplicationSettings.h"
#include "services/settings/SettingsManager.h"
#include "shared/EntityManager.h"
#include "towers/Build.h"

using namespace engine;
using namespace Gravik;

namespace {

using Edition = GravikApplicationSettings::Game;

// The first level as shipped, its monsters killed where the test puts them.
class LevelDeathTest : public ShippedLevelTest {
protected:
    void TearDown() override {
        ScreenManager::StartScreenLoad.Remove(loadCounter);
        GravikApplicationSettings::Instance().GameMode = Edition::Gravik;
        ShippedLevelTest::TearDown();
    }

    // The level's monster at that place in its container, moved there and killed.
    static Health* KillAt(int index, Vector2 at) {
        SceneObject* monster = Under(ContainerType::Monsters).at(static_cast<size_t>(index));
        monster->transform().SetPosition({at.x, at.y, 0});
        Health* health = EntityManager::Get<Health>(*monster);
        health->Kill();
        return health;
    }
    // Loads the level, kills the hero and counts the screen loads that start within the time.
    int ScreenLoadsAfterTheHerosDeath(float seconds) {
        LoadLevel();
        loadCounter = ScreenManager::StartScreenLoad.Add([this] { ++screenLoads; });
        const Build* build = EntityManager::Get<Build>(0);
        EXPECT_NE(build, nullptr);
        if (build) EntityManager::Get<Health>(*build)->Kill();
        StepSeconds(seconds);
        return screenLoads;
    }
    static Sprite* CorpseSprite(CombatCharacterType type) {
        return CombatCharacterUtility::Instance().GetData(type)->CorpseSprites.at(0).get();
    }

    int screenLoads = 0;
    EventToken loadCounter;
};

// A monster pushed over the pit lives until the push ends, then dies there and falls without a corpse.
TEST_F(LevelDeathTest, AKnockbackIntoThePitKillsWhenThePushEndsAndTheMonsterFalls) {
    LoadLevel();
    SceneObject* monster = Under(ContainerType::Monsters).at(0);
    monster->transform().SetPosition({11.0f, 5.0f, 0});
    Handle<SceneObject> victim(monster);
    auto* knock = Make("Caster")->AddComponent<KnockbackEffect>();
    knock->transform().SetPosition({9.0f, 5.0f, 0});
    knock->Amount = 3.0f;
    Step();
    knock->OnDamageDealt(EntityManager::GetID(*monster));
    EXPECT_TRUE(monster->GetComponent<Die>()->isFalling());
    Step(6);
    EXPECT_FALSE(EntityManager::Get<Health>(*monster)->IsDead()) << "dead before the push ends";
    StepSeconds(0.5f);
    ASSERT_TRUE(victim);
    EXPECT_TRUE(EntityManager::Get<Health>(*monster)->IsDead());
    StepSeconds(1.5f);
    EXPECT_FALSE(victim);
    EXPECT_TRUE(Names(ContainerType::Corpses).empty());
}

TEST_F(LevelDeathTest, MonstersLeaveCorpsesAndLootOnTheFloorAndFallIntoThePitAndTheWater) {
    LogCapture log;
    LoadLevel();
    // Slimes 1 and 2 of the fight on the floor and over the pit; slime 3 in the pond.
    Handle<SceneObject> onFloor(&KillAt(0, {10.5f, 9.5f})->sceneObject());
    Handle<SceneObject> inPit(&KillAt(1, {13.5f, 5.0f})->sceneObject());
    Handle<SceneObject> inWater(&KillAt(2, {4.5f, 12.5f})->sceneObject());
    Step();
    EXPECT_TRUE(inPit->GetComponent<Die>()->isFalling());
    StepSeconds(0.6f);
    // The water fall is over in half a second, the pit fall takes one.
    EXPECT_LT(inWater->transform().localScale().x, 0.05f);
    EXPECT_GT(inPit->transform().localScale().x, 0.05f);
    StepSeconds(1.5f);

    // One corpse, of the one that died on the floor, drawn with its data's corpse sprite.
    ASSERT_EQ(Names(ContainerType::Corpses), (std::vector<std::string>{"Slime - Corpse"}));
    const Corpse* corpse = Under(ContainerType::Corpses)[0]->GetComponent<Corpse>();
    EXPECT_TRUE(corpse->IsCombatCharacter);
    EXPECT_EQ(corpse->CharacterTypeInt, static_cast<int32_t>(CombatCharacterType::Slime));
    EXPECT_EQ(corpse->CharacterCorpseSpriteIndex, 0);
    const SpriteRenderer* picture = Under(ContainerType::Corpses)[0]->GetComponent<SpriteRenderer>();
    EXPECT_EQ(picture->sprite.get(), CorpseSprite(CombatCharacterType::Slime));
    EXPECT_EQ(picture->sharedMaterial.get(), Corpse::CorpseMaterialCharacter());
    EXPECT_EQ(picture->sortingLayerName, "OnGround");
    EXPECT_EQ(corpse->transform().position(), Vector3(10.5f, 9.5f, 0));

    // The blood of the one on the floor stays; the splash of the one in the water was made.
    const std::vector<std::string> particles = Names(ContainerType::Particles);
    auto count = [&](const std::string& name) {
        return std::count_if(particles.begin(), particles.end(),
                             [&](const std::string& n) { return n.rfind(name, 0) == 0; });
    };
    EXPECT_EQ(count("BloodSplatter"), 1);
    EXPECT_EQ(count("WaterSplash"), 1);
    // The one on the floor dropped its scrap, and all three are gone.
    EXPECT_GE(Names(ContainerType::Loot).size(), 1u);
    EXPECT_FALSE(onFloor);
    EXPECT_FALSE(inPit);
    EXPECT_FALSE(inWater);
    EXPECT_EQ(log.Count(LogType::Error), 0u) << log.Messages(LogType::Error).front();
}

// A slime's die animation plays before its corpse lies: the corpse comes with the clip's end, at
// the picture's own size; an animator switched off mid-animation still lets the death end, and a
// revival during it leaves no corpse.
TEST_F(LevelDeathTest, TheDieAnimationPlaysBeforeTheCorpseLies) {
    LoadLevel();
    const Vector3 size = Under(ContainerType::Monsters).at(0)->transform().Find("Sprite")->localScale();
    KillAt(0, {10.5f, 9.5f});
    StepSeconds(0.2f);
    EXPECT_TRUE(Names(ContainerType::Corpses).empty()) << "still dying";
    StepSeconds(0.3f);
    ASSERT_EQ(Names(ContainerType::Corpses), (std::vector<std::string>{"Slime - Corpse"}));
    EXPECT_EQ(Under(ContainerType::Corpses)[0]->transform().localScale(), size);

    Handle<SceneObject> stalled(&KillAt(1, {10.5f, 8.5f})->sceneObject());
    Step();
    stalled->GetComponent<Animator>()->SetEnabled(false);
    StepSeconds(Die::DieAnimationLimit + 0.5f);
    EXPECT_FALSE(stalled) << "its death ended without the clip's event";

    Health* revived = KillAt(0, {10.5f, 7.5f});
    const Handle<SceneObject> back(&revived->sceneObject());
    StepSeconds(0.1f);
    revived->Revive();
    StepSeconds(Die::DieAnimationLimit + 0.5f);
    ASSERT_TRUE(back) << "a revived monster is not destroyed by the death it came back from";
    EXPECT_FALSE(revived->IsDead());
}

TEST_F(LevelDeathTest, ACorpseComesBackAfterACheckpointReloadWithItsSprite) {
    LoadLevel();
    KillAt(0, {10.5f, 9.5f});
    StepSeconds(1.0f);
    ASSERT_EQ(Under(ContainerType::Corpses).size(), 1u);
    Under(ContainerType::Corpses)[0]->GetComponent<SpriteRenderer>()->flipX = true;
    ASSERT_TRUE(CheckpointTrigger::PerformSave(1));

    LoadLevel();
    ASSERT_EQ(Names(ContainerType::Corpses), (std::vector<std::string>{"Slime - Corpse"}));
    SceneObject* restored = Under(ContainerType::Corpses)[0];
    const Corpse* corpse = restored->GetComponent<Corpse>();
    EXPECT_EQ(corpse->CharacterTypeInt, static_cast<int32_t>(CombatCharacterType::Slime));
    EXPECT_EQ(restored->GetComponent<SpriteRenderer>()->sprite.get(),
              CorpseSprite(CombatCharacterType::Slime));
    EXPECT_TRUE(restored->GetComponent<SpriteRenderer>()->flipX);
    EXPECT_EQ(restored->transform().position(), Vector3(10.5f, 9.5f, 0));
    // The monster it came from is not in the reloaded level's fight again: only the level's own (the
    // fight's six, the three guards and the one on its round).
    EXPECT_EQ(Under(ContainerType::Monsters).size(), 10u);
}

// An edited or corrupt save may name a type or sprite the data does not have.
TEST_F(LevelDeathTest, ACorpseWhoseTypeOrSpriteIsOutOfRangeKeepsItsCopiedSpriteAndSaysSoOnce) {
    struct Case {
        int32_t type;
        int32_t index;
    } cases[] = {{static_cast<int32_t>(CombatCharacterType::Slime), 7}, {9999, 0}};
    LoadLevel();
    Sprite* copied = CorpseSprite(CombatCharacterType::GiantSlime);
    for (const Case& c : cases) {
        LogCapture log;
        SceneObject* made =
            engine::Instantiate(*Corpse::CorpseTemplate(), ContainerManager::Get(ContainerType::Corpses));
        auto* corpse = made->GetComponent<Corpse>();
        corpse->GetComponent<SpriteRenderer>()->sprite = copied;
        corpse->IsCombatCharacter = true;
        corpse->CharacterTypeInt = c.type;
        corpse->CharacterCorpseSpriteIndex = c.index;
        corpse->Init();
        corpse->UpdateCorpseSprite();
        EXPECT_EQ(corpse->GetComponent<SpriteRenderer>()->sprite.get(), copied) << c.type << " " << c.index;
        EXPECT_EQ(log.Count(LogType::Error), 1u) << c.type << " " << c.index;
    }
}

TEST_F(LevelDeathTest, TheCorpseSettingFadesTheLevelsCorpsesOutAndBack) {
    LoadLevel();
    KillAt(0, {10.5f, 9.5f});
    StepSeconds(1.0f);
    const SpriteRenderer* picture = Under(ContainerType::Corpses).at(0)->GetComponent<SpriteRenderer>();
    EXPECT_EQ(picture->color.a, 1.0f);
    SettingsManager::Save([](Ref<Settings>& s) { s.Value.ShowCorpses(false); });
    StepSeconds(1.2f);
    EXPECT_EQ(picture->color.a, 0.0f);
    SettingsManager::Save([](Ref<Settings>& s) { s.Value.ShowCorpses(true); });
    StepSeconds(1.2f);
    EXPECT_EQ(picture->color.a, 1.0f);

    // A level started while they are hidden shows none of them, restored ones included.
    ASSERT_TRUE(CheckpointTrigger::PerformSave(1));
    SettingsManager::Save([](Ref<Settings>& s) { s.Value.ShowCorpses(false); });
    LoadLevel();
    StepSeconds(1.2f);
    EXPECT_EQ(Under(ContainerType::Corpses).at(0)->GetComponent<SpriteRenderer>()->color.a, 0.0f);
}

// Each in a World of its own: a restart under way leaves the level to the screen manager.
TEST_F(LevelDeathTest, TheHerosDeathRestartsTheLevelFromItsCheckpointAfterTwoSeconds) {
    EXPECT_EQ(ScreenLoadsAfterTheHerosDeath(1.9f), 0);
    StepSeconds(0.3f);
    EXPECT_EQ(screenLoads, 1);
}

TEST_F(LevelDeathTest, InClassicTDTheHerosDeathRestartsNothing) {
    GravikApplicationSettings::Instance().GameMode = Edition::GravikClassicTD;
    EXPECT_EQ(ScreenLoadsAfterTheHerosDeath(3.0f), 0);
}

}  // namespace
