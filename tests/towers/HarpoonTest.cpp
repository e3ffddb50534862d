/*
 * Fires a hook from a tower at monsters and steps simulated time to check whether it catches its
 * target, how it drags it and when the projectile is gone. Tower() builds the templates and the
 * launcher, and Shoot() aims, fires and returns the live projectile. The tests keep a Handle
 * beside the raw pointer, because the projectile can be destroyed while time is stepped and only
 * the Handle can be tested afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "TowersFixture.h"
#include "combat/StatusEffectsQuery.h"
#include "shared/EntityManager.h"
#include "towers/BeamRenderers.h"
#include "towers/HarpoonProjectile.h"

using namespace engine;
using namespace Gravik;

namespace {

class HarpoonTest : public TowersTest {
protected:
    // The hook's collider and Damage sit on a child of the line template; the projectile template
    // has neither and reaches them through BeamTemplate.
    FireProjectile* Tower(Vector2 at = {0, 0}) {
        SceneObject* line =
            MakeTemplate(R"({"objects": [{"id": 1, "name": "HarpoonLineTemplate", "components": [
            {"type": "LineRenderer", "id": 2}, {"type": "SimpleBeamRenderer", "id": 3}],
            "children": [{"id": 4, "name": "Hook", "components": [
                {"type": "Rigidbody2D", "id": 5, "fields": {"bodyType": "Kinematic"}},
                {"type": "CircleCollider2D", "id": 6, "fields": {"isTrigger": true, "radius": 0.2}},
                {"type": "Damage", "id": 7, "fields": {"Amount": 1, "AttackTypes": "Harpoon"}}]}]}]})");
        SceneObject* harpoon =
            MakeTemplate(R"({"objects": [{"id": 1, "name": "HarpoonTemplate", "components": [
            {"type": "Entity", "id": 2},
            {"type": "HarpoonProjectile", "id": 3, "fields": {"UseTransforms": true, "Duration": 10}}]}]})");
        harpoon->GetComponent<HarpoonProjectile>()->BeamTemplate = line;
        FireProjectile* tower =
            MakeLauncher(harpoon, at, 0.0f, [](FireProjectile& f) { f.TravelSpeed = 10.0f; });
        Step();
        return tower;
    }

    // The newest projectile is last in the list, so this also finds the second of two shots. A
    // projectile of another kind gives null.
    HarpoonProjectile* Shoot(FireProjectile& tower, Health& target) {
        tower.OverridedTargetTransform(&target.transform());
        tower.Fire();
        return dynamic_cast<HarpoonProjectile*>(tower.Projectiles().back().get());
    }
};

TEST_F(HarpoonTest, AHookedTargetIsReeledInAtItsPullSpeedAndLetGoAtTheTower) {
    Health* monster = MakeHealth("Monster", Team::Monster, {5, 0}, 100);
    FireProjectile* tower = Tower();
    SetFrameDelta(0.01f);
    HarpoonProjectile* harpoon = Shoot(*tower, *monster);
    ASSERT_NE(harpoon, nullptr);
    const Handle<BaseProjectile> held(harpoon);
    EXPECT_FLOAT_EQ(harpoon->PullSpeed(), 10.0f * 0.6f);
    // At speed 10 the head can cover 5.5 units by now, enough to reach the target at 5 with the
    // pull barely begun.
    StepSeconds(0.55f);
    ASSERT_TRUE(harpoon->hasHookedTarget());
    EXPECT_TRUE(StatusEffectsQuery::HasKnockback(EntityManager::GetID(*monster)));
    const float x0 = monster->transform().position().x;
    StepSeconds(0.25f);
    // A pull of 6 units a second for 0.25 s is 1.5 units.
    EXPECT_NEAR(x0 - monster->transform().position().x, 1.5f, 0.15f);
    StepSeconds(1.0f);
    EXPECT_NEAR(monster->transform().position().x, 0.4f, 0.05f) << "its edge stops at the tower";
    EXPECT_FALSE(held) << "a melee target is let go when the pull ends";
    EXPECT_FALSE(StatusEffectsQuery::HasKnockback(EntityManager::GetID(*monster)));
}

TEST_F(HarpoonTest, AWalkerReeledOverAPitIsPulledIntoItAndKilled) {
    // The pit spans x from 2 to 4. Its near side for the monster is 4, so an edge one unit inside
    // is at 3 and the centre, 0.4 further out, at 3.4.
    Wall({3, 0}, {2, 4}, 15);  // a pit between the tower and its target
    Health* monster = MakeHealth("Monster", Team::Monster, {6, 0}, 100);
    FireProjectile* tower = Tower();
    SetFrameDelta(0.01f);
    HarpoonProjectile* harpoon = Shoot(*tower, *monster);
    const Handle<BaseProjectile> held(harpoon);
    StepSeconds(0.65f);
    ASSERT_TRUE(harpoon->hasHookedTarget());
    StepSeconds(1.0f);
    EXPECT_TRUE(monster->IsDead());
    EXPECT_NEAR(monster->transform().position().x, 3.0f + 0.4f, 0.05f)
        << "its edge stops a unit inside the pit";
    StepSeconds(1.5f);
    EXPECT_FALSE(held) << "the empty head came back";
}

TEST_F(HarpoonTest, AShieldedOrAlreadyHeldTargetIsNotHookedAndTheHeadComesBackAlone) {
    Health* guard = MakeHealth("Guard", Team::Monster, {4, 0}, 100, "Monster",
                               [](Health& h) { h.DefenseTypes = DefenseTypes::Shielded; });
    Health* held = MakeHealth("Held", Team::Monster, {0, 4}, 100);
    // A hooked target carries a knockback too, so adding one by hand makes this monster count as
    // held.
    StatusEffectsQuery::AddKnockback(EntityManager::GetID(*held), 1);
    FireProjectile* tower = Tower();
    SetFrameDelta(0.01f);
    HarpoonProjectile* atGuard = Shoot(*tower, *guard);
    HarpoonProjectile* atHeld = Shoot(*tower, *held);
    const Handle<BaseProjectile> a(atGuard), b(atHeld);
    // Both targets are 4 units away, 0.4 s of flight, so each head has met its target by now.
    StepSeconds(0.5f);
    EXPECT_FALSE(atGuard->hasHookedTarget());
    EXPECT_FALSE(atHeld->hasHookedTarget());
    StepSeconds(1.0f);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_FLOAT_EQ(guard->transform().position().x, 4.0f);
    EXPECT_FLOAT_EQ(held->transform().position().y, 4.0f);
}

}  // namespace
