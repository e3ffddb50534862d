/*
 * Checks who opposes whom, how a tag is found from any part of an entity, and what is switched off
 * when an entity dies. Tag questions may be asked with an object, a transform or an instance id,
 * and the answer comes from the entity's root. The death test builds a monster by hand, kills it
 * and then steps past the delays.
 */
#include <gtest/gtest.h>

#include "CombatFixture.h"
#include "combat/Attack.h"
#include "combat/Die.h"
#include "combat/Tag.h"
#include "combat/Team.h"
#include "engine/scene/Transform.h"
#include "towers/FireProjectile.h"

using namespace engine;
using namespace Gravik;

namespace {

using TeamsAndTagsTest = CombatTest;

TEST_F(TeamsAndTagsTest, OnlyTheHeroAndTheMonstersHaveOpponents) {
    EXPECT_EQ(TeamX::OpponentTeam(Team::Hero), Team::Monster);
    EXPECT_EQ(TeamX::OpponentTeam(Team::Monster), Team::Hero);
    EXPECT_EQ(TeamX::OpponentTeam(Team::None), Team::None);
    // A value outside the enumeration falls back to None, the same answer as a team without
    // opponents.
    EXPECT_EQ(TeamX::OpponentTeam(static_cast<Team>(7)), Team::None);
}

TEST_F(TeamsAndTagsTest, TagsAreThoseOfTheRegisteredEntityRoot) {
    SceneObject* tower = Make("Tower");
    tower->SetTag(Tag::Tower);
    // The part carries no tag of its own, so a true answer for it can come only from the tower
    // above it.
    SceneObject* part = Make("Crossbow", &tower->transform());
    tower->AddComponent<Entity>();
    SceneObject* loner = Make("Loner");
    loner->SetTag(Tag::Tower);  // tagged, but no entity is registered for it
    SceneObject* monster = Make("Slime");
    monster->SetTag(Tag::Character);
    monster->AddComponent<Entity>();
    SceneObject* hero = Make("Hero");
    hero->SetTag(Tag::Player);
    hero->AddComponent<Entity>();

    EXPECT_TRUE(Tag::IsTower(*part));
    EXPECT_TRUE(Tag::IsTower(part->transform()));
    EXPECT_FALSE(Tag::IsTower(*loner));
    EXPECT_TRUE(Tag::IsCharacter(*monster));
    EXPECT_FALSE(Tag::IsCharacter(*hero));
    EXPECT_TRUE(Tag::IsPlayer(hero->InstanceId()));
    EXPECT_FALSE(Tag::IsBoss(monster->InstanceId()));
}

// Markers go off at death (each after its delay) and an entity that is destroyed on death goes
// after the longest delay, everything else running until then.
TEST_F(TeamsAndTagsTest, DeathSwitchesOffTheMarkedComponentsAndTheEntityGoesAfterTheLongestDelay) {
    Health* monster = MakeHealth("Monster", Team::Monster, {0, 0});
    SceneObject* root = &monster->sceneObject();
    SceneObject* ring = Make("Range", &root->transform());
    ring->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
    auto* attack = ring->AddComponent<Attack>();
    auto* launcher = root->AddComponent<FireProjectile>();
    // Killable has no part in the switching off, so it shows that unmarked components stay enabled
    // after the kill.
    auto* unmarked = root->AddComponent<Killable>();
    root->AddComponent<Die>()->DestroyOnDie = true;
    Step();
    monster->Kill();
    EXPECT_FALSE(monster->enabled());
    EXPECT_FALSE(attack->enabled());
    EXPECT_TRUE(launcher->enabled());  // for another second
    EXPECT_TRUE(unmarked->enabled());
    // The handle turns false once the object is destroyed, so it can be tested where the raw
    // pointer could not. The launcher's one second is the longest delay: the entity is still there
    // at 0.5 s and gone at 1.1 s.
    const Handle<SceneObject> entity(root);
    StepSeconds(0.5f);
    EXPECT_TRUE(entity);
    StepSeconds(0.6f);
    EXPECT_FALSE(entity);
}

}  // namespace
