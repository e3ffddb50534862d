/*
 * Checks how a saved difficulty rescales the hero's health and the monsters' spawn modifiers.
 * Choose saves the setting, StartLevel registers a hero and then starts a manager that applies it,
 * and later calls of Choose reach that manager as changes. The profiles sit in a shared settings
 * instance, so SetUp swaps in its own and TearDown restores the shipped ones.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SessionFixture.h"
#include "app/difficulty/DifficultyManager.h"
#include "combat/Health.h"
#include "core/objects/SceneObjects.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "services/settings/DifficultySettings.h"
#include "spawning/SpawnModifiers.h"
#include "spawning/SpawnPooler.h"

using namespace engine;
using namespace Gravik;

namespace {

// Factors chosen here, not read from the shipped asset: hero x2 in Story, x1 in Normal, x1.5 in
// Challenge; monsters x0.5, x1, x2.
class DifficultyManagerTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        shipped = DifficultySettings::Instance().Profiles;
        DifficultySettings::Instance().Profiles = {{Difficulty::Story, {}, 0.5f, 2.0f},
                                                   {Difficulty::Normal, {}, 1.0f, 1.0f},
                                                   {Difficulty::Challenge, {}, 2.0f, 1.5f},
                                                   {Difficulty::Extreme, {}, 2.0f, 0.0f}};
    }
    void TearDown() override {
        DifficultySettings::Instance().Profiles = shipped;
        // The registry is static and would otherwise carry the "Hero" entry into the next test.
        SceneObjects::Clear();
        SessionFixture::TearDown();
    }

    // Called before StartLevel, this sets the difficulty the level begins with; called after, it
    // is a change the running manager must answer.
    static void Choose(Difficulty difficulty) {
        SettingsManager::Save([difficulty](Ref<Settings>& s) { s.Value.Difficulty = difficulty; });
    }
    // A hero at current/max health and a level's difficulty manager, started.
    DifficultyManager* StartLevel(int current, int max) {
        SceneObject* hero = SceneObject::Create("Hero");
        hero->AddComponent<Health>();
        health = hero->GetComponent<Health>();
        health->MaxHealth = max;
        health->CurrentHealth(current);
        SceneObjects::Set("Hero", hero);
        auto* manager = SceneObject::Create("Difficulty")->AddComponent<DifficultyManager>();
        // One frame starts the manager. The hero is registered by then, so its health is scaled in
        // this step.
        world.Step(1.0f / 60.0f);
        return manager;
    }
    void ExpectHero(int current, int max) const {
        EXPECT_EQ(health->CurrentHealth(), current);
        EXPECT_EQ(health->MaxHealth, max);
    }

    World world;
    Health* health = nullptr;
    std::vector<DifficultySettingsProfile> shipped;
};

// Story turns 10 into 20, and Normal gives 20 / 2 * 1 = 10. Without the undo, Normal would leave
// 20 and the second Story would make 40.
TEST_F(DifficultyManagerTest, ChangesOfDifficultyUndoTheOldHeroFactorBeforeApplyingTheNew) {
    Choose(Difficulty::Story);
    DifficultyManager* manager = StartLevel(10, 10);
    ExpectHero(20, 20);
    EXPECT_FLOAT_EQ(manager->healthModifier->HealthMultiplier, 0.5f);

    Choose(Difficulty::Normal);
    ExpectHero(10, 10);
    EXPECT_FLOAT_EQ(manager->healthModifier->HealthMultiplier, 1.0f);
    Choose(Difficulty::Story);
    ExpectHero(20, 20);

    // Another option changing does not apply the difficulty again.
    SettingsManager::Save([](Ref<Settings>& s) { s.Value.MusicVolume = 0.1f; });
    // A manager that applied the factor again on each save, without undoing it, would show 40
    // here.
    ExpectHero(20, 20);
    const std::vector<ISpawnModifier*> expected = {manager->damageModifier.get(),
                                                   manager->healthModifier.get()};
    // The order counts too: damage first, then health.
    EXPECT_EQ(SpawnPooler::SpawnModifiers(), expected);
}

TEST_F(DifficultyManagerTest, TheHeroKeepsItsShareOfHealthTruncated) {
    Choose(Difficulty::Challenge);
    StartLevel(3, 10);
    // The maximum becomes 10 * 1.5 = 15, and 3 of 10 becomes 4.5 of 15, cut to 4.
    ExpectHero(4, 15);
}

TEST_F(DifficultyManagerTest, ADeadHeroIsNotHealedByAChange) {
    StartLevel(0, 10);
    Choose(Difficulty::Story);
    // The maximum still doubles, but a share of zero stays zero.
    ExpectHero(0, 20);
}

TEST_F(DifficultyManagerTest, AMissingOrZeroFactorCountsAsOneWithAnError) {
    Choose(Difficulty::Extreme);
    // Capturing begins before the level starts, so the one error counted includes what the manager
    // logs on its first frame.
    LogCapture log;
    DifficultyManager* manager = StartLevel(10, 10);
    ExpectHero(10, 10);
    EXPECT_EQ(log.Count(LogType::Error), 1u);

    // Undoing a zero factor divides by one, not by zero.
    Choose(Difficulty::Story);
    // The zero factor was applied as one, so the undo leaves 10 and Story doubles it.
    ExpectHero(20, 20);

    // Index 1 is the Normal profile in the order SetUp lists them. With it gone, Story's factor is
    // still undone: 20 / 2 * 1 = 10.
    DifficultySettings::Instance().Profiles.erase(DifficultySettings::Instance().Profiles.begin() + 1);
    log.Clear();
    Choose(Difficulty::Normal);
    ExpectHero(10, 10);
    EXPECT_FLOAT_EQ(manager->healthModifier->HealthMultiplier, 1.0f);
    EXPECT_TRUE(log.Contains(LogType::Error, "no profile for Normal"));
}

// The hero outlives the manager here, so its health can show whether anything still reacts: a
// listener left behind would make it 20 of 20.
TEST_F(DifficultyManagerTest, ALevelWithoutItsManagerNoLongerListensOrModifiesSpawns) {
    DifficultyManager* manager = StartLevel(10, 10);
    Object::DestroyImmediate(&manager->sceneObject());
    EXPECT_TRUE(SpawnPooler::SpawnModifiers().empty());
    Choose(Difficulty::Story);
    ExpectHero(10, 10);
}

}  // namespace
