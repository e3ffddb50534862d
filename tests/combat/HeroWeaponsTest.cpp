#include <gtest/gtest.h>

#include <vector>

#include "ShippedLevelTest.h"
#include "ai/Movement.h"
#include "combat/Health.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/path/PathAgent.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "shared/EntityManager.h"
#include "towers/BoomerangAttack.h"
#include "towers/Build.h"
#include "towers/FireProjectile.h"

using namespace engine;
using namespace Gravik;

namespace {

// The shipped hero's weapons in the shipped levels: the dash that hurts what it passes through and
// the boomerang its upgrade turns on. Each test clears the level of towers and of all monsters but
// one slime, which stands where it is put, so that only the hero hurts it.
class HeroWeaponsTest : public ShippedLevelTest {
protected:
    // The one slime left, put at the offset from the hero.
    Health* LoneSlimeAt(Vector3 offset) {
        for (ContainerType c : {ContainerType::Towers, ContainerType::Monsters})
            for (SceneObject* o : Under(c)) {
                if (!slime && c == ContainerType::Monsters && o->name().starts_with("Slime"))
                    slime = o;
                else
                    Object::Destroy(o);
            }
        Step();
        if (!slime) return nullptr;
        // It stands where it is put: its mind would take it away after the towers it was fighting.
        slime->GetComponent<engine::BehaviorTree>()->SetEnabled(false);
        slime->GetComponent<engine::PathAgent>()->SetEnabled(false);
        slime->transform().SetPosition(hero().transform().position() + offset);
        return EntityManager::Get<Health>(*slime);
    }
    SceneObject& hero() { return EntityManager::Get<Build>(0)->sceneObject(); }
    FireProjectile* Launcher() {
        const auto* attack = hero().GetComponentInChildren<BoomerangAttack>(true);
        return attack ? attack->sceneObject().GetComponent<FireProjectile>() : nullptr;
    }

    SceneObject* slime = nullptr;
};

TEST_F(HeroWeaponsTest, TheBoomerangHitsOnceComesBackAndIsThrownAgain) {
    LoadLevel(2);
    FireProjectile* launcher = Launcher();
    ASSERT_NE(launcher, nullptr);
    EXPECT_TRUE(launcher->sceneObject().activeInHierarchy()) << "the second level owns the boomerang";
    int throws = 0;
    launcher->ProjectileFired.Add([&throws](BaseProjectile*) { ++throws; });

    Health* health = LoneSlimeAt({3, 0, 0});
    ASSERT_NE(health, nullptr);
    const int full = health->CurrentHealth();
    bool wasOut = false, cameBack = false;
    for (int frame = 0; frame < 90 && !cameBack; ++frame) {
        Step();
        wasOut = wasOut || launcher->NumProjectiles() == 1;
        cameBack = wasOut && launcher->NumProjectiles() == 0;
        EXPECT_LE(launcher->NumProjectiles(), 1);
    }
    ASSERT_TRUE(cameBack) << "thrown and caught within 1.5 s";
    EXPECT_EQ(throws, 1);
    EXPECT_EQ(health->CurrentHealth(), full - launcher->Damage)
        << "one hit a flight: it turns back at the first";

    StepSeconds(0.5f);
    EXPECT_EQ(throws, 2) << "the next throw follows the catch";
}

TEST_F(HeroWeaponsTest, TheDashHurtsWhatItPassesThroughAndNotTheHero) {
    LoadLevel();
    ASSERT_NE(Launcher(), nullptr);
    EXPECT_FALSE(Launcher()->sceneObject().activeSelf()) << "the first level has no boomerang yet";

    Health* health = LoneSlimeAt({1.5f, 0, 0});
    ASSERT_NE(health, nullptr);
    const int full = health->CurrentHealth();
    Movement* movement = EntityManager::Get<Movement>(0);
    ASSERT_NE(movement, nullptr);
    Health* own = EntityManager::Get<Health>(hero());
    const int heroFull = own->CurrentHealth();
    movement->Dash(Vector3(1, 0, 0));
    StepSeconds(movement->DashDuration() + 0.05f);
    EXPECT_LT(health->CurrentHealth(), full);
    EXPECT_EQ(own->CurrentHealth(), heroFull);
}

}  // namespace
