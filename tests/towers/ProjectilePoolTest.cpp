/*
 * Checks that a spent projectile goes back idle to its template's pool and comes out again as if
 * it were new. One test alters a flying arrow in several ways, lets its flight end, fires the same
 * copy from another launcher and reads the altered values back. The other sets out which copies
 * are kept and which are destroyed when their flight is over. Launchers that use the same template
 * share its idle copies, and a flight ends only as time is stepped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TowersFixture.h"
#include "combat/SlowEffect.h"
#include "core/scene/Layer.h"
#include "shared/EntityManager.h"
#include "towers/ProjectilePool.h"

using namespace engine;
using namespace Gravik;

namespace {

using ProjectilePoolTest = TowersTest;

TEST_F(ProjectilePoolTest, AReusedArrowCarriesNothingOfItsLastFlight) {
    SceneObject* arrowTemplate =
        ProjectileTemplate("Projectile", R"("TravelSpeed": 1, "MaxDistance": 6)",
                           R"("Amount": 7, "team": "Monster", "AttackTypes": "Arrow")");
    // The first flight: a hero tower's single-target arrow, changed on its way as modifiers and
    // effects change one, through a monster and on to the end of its range.
    FireProjectile* first = MakeLauncher(arrowTemplate, {0, 0}, 0.0f, [](FireProjectile& f) {
        f.IsSingleTarget = false;
        f.MaxDistance = 4.0f;
        f.TravelSpeed = 20.0f;
    });
    Health* monster = MakeHealth("Monster", Team::Monster, {2, 0}, 100);
    first->OverridedTargetTransform(&monster->transform());
    Step();
    first->Fire();
    ASSERT_EQ(first->NumProjectiles(), 1);
    auto* arrow = dynamic_cast<Projectile*>(first->Projectiles()[0].get());
    ASSERT_NE(arrow, nullptr);
    const int32_t arrowId = arrow->sceneObject().InstanceId();
    Damage* damage = EntityManager::Get<Damage>(*arrow);
    // These are set on the flying copy, not on its template, so the next flight may not see them.
    // Piercing also carries the arrow through the monster to the end of its range of 4.
    arrow->Piercing = true;
    arrow->PierceCount = 3;
    damage->AddAttackType(static_cast<int32_t>(AttackTypes::DrillArrow));
    damage->RequiresLos = true;
    int strangersHeard = 0;
    // The listeners belong to the first flight. They have to be dropped before the copy is reused,
    // or the second flight would call strangers.
    damage->DamageDealt.Add([&strangersHeard](int32_t) { ++strangersHeard; });
    damage->AttackHit.Add([&strangersHeard](bool) { ++strangersHeard; });
    arrow->ProjectileDestroyed.Add([&strangersHeard](BaseProjectile*) { ++strangersHeard; });
    StepSeconds(0.5f);
    EXPECT_EQ(monster->CurrentHealth(), 97);
    ASSERT_EQ(first->NumProjectiles(), 0);
    EXPECT_EQ(strangersHeard, 2);  // the hit and the end
    EXPECT_EQ(ProjectilePool::IdleCount(*arrowTemplate), 1);
    EXPECT_FALSE(arrow->sceneObject().activeSelf());
    // An idle copy is inactive, not destroyed: the pointer to it stays good, while lookups by its
    // id find nothing.
    EXPECT_EQ(EntityManager::Get<BaseProjectile>(arrowId), nullptr);
    EXPECT_EQ(EntityManager::Get<Damage>(arrowId), nullptr);

    // The second flight: a monster's launcher elsewhere, with values of its own, at a hero.
    strangersHeard = 0;
    FireProjectile* second = MakeLauncher(arrowTemplate, {0, 20}, 90.0f, [](FireProjectile& f) {
        f.Team = Team::Monster;
        f.Damage = 2;
        f.IsSingleTarget = true;
        f.MaxDistance = 9.0f;
        f.TravelSpeed = 5.0f;
        f.FireOffset = 0.7f;  // clear of its own tower, a hero's
    });
    Health* hero = MakeHealth("Hero", Team::Hero, {0, 22}, 100, "Player");
    second->OverridedTargetTransform(&hero->transform());
    Step();
    second->Fire();
    ASSERT_EQ(second->NumProjectiles(), 1);
    ASSERT_EQ(second->Projectiles()[0].get(), arrow);
    EXPECT_EQ(ProjectilePool::IdleCount(*arrowTemplate), 0);
    EXPECT_EQ(arrow->sceneObject().name(), "Arrow");
    EXPECT_TRUE(arrow->sceneObject().activeInHierarchy());
    // The launcher's 20 plus the FireOffset of 0.7, turned to point up by the 90 degrees; the
    // tolerance takes up the rounding of that turn.
    EXPECT_LT(Vector3::Distance(arrow->transform().position(), Vector3(0, 20.7f, 0)), 1e-5f);
    // Speed, range, target and owner come from the second launcher, while Piercing and PierceCount
    // go back to what the template has.
    EXPECT_EQ(arrow->TravelSpeed, 5.0f);
    EXPECT_EQ(arrow->MaxDistance, 9.0f);
    EXPECT_EQ(arrow->DistanceTraveled(), 0.0f);
    EXPECT_EQ(arrow->Target(), &hero->transform());
    EXPECT_EQ(arrow->OwnerId(), EntityManager::GetID(*second));
    EXPECT_EQ(arrow->Launcher(), second);
    EXPECT_FALSE(arrow->Piercing);
    EXPECT_EQ(arrow->PierceCount, -1);
    EXPECT_EQ(EntityManager::Get<BaseProjectile>(arrowId), arrow);
    ASSERT_EQ(EntityManager::Get<Damage>(arrowId), damage);
    // DrillArrow, added during the first flight, is gone. The amount further down is this
    // launcher's 2, neither the template's 7 nor the 3 that hurt the monster.
    EXPECT_EQ(damage->AttackTypes, AttackTypes::Arrow);
    EXPECT_FALSE(damage->RequiresLos);
    EXPECT_EQ(damage->Team(), Team::Monster);
    EXPECT_EQ(damage->Amount, 2);
    EXPECT_TRUE(damage->IsSingleTarget);
    EXPECT_TRUE(damage->Victims().empty());
    EXPECT_EQ(damage->Trigger()->sceneObject().layer(), static_cast<int>(Layer::MonsterDamage));
    // It flies for its new owner only, stops in its first victim and goes back idle.
    StepSeconds(0.5f);
    // The hero stands 1.3 units ahead and half a second covers 2.5, so the arrow ends in the hero
    // and not at its range of 9.
    EXPECT_EQ(hero->CurrentHealth(), 98);
    EXPECT_EQ(monster->CurrentHealth(), 97);
    EXPECT_EQ(strangersHeard, 0);
    EXPECT_EQ(second->NumProjectiles(), 0);
    EXPECT_EQ(ProjectilePool::IdleCount(*arrowTemplate), 1);
}

TEST_F(ProjectilePoolTest, OnlyCopiesShapedLikeTheirTemplateOfKindsThatSaySoAreKept) {
    struct Case {
        const char* name;
        const char* kind;
        bool slowing;  // the launcher copies a status effect onto each shot
        bool kept;
    };
    const Case cases[] = {
        {"a plain arrow", "Projectile", false, true},
        {"an arrow given the launcher's slow", "Projectile", true, false},
        {"a kind that does not say it can be reused", "Test.RecordingProjectile", false, false},
    };
    float y = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        y += 20.0f;
        SceneObject* shot = ProjectileTemplate(c.kind, R"("TravelSpeed": 1)");
        FireProjectile* launcher = MakeLauncher(shot, {0, y}, 0.0f, [&c](FireProjectile& f) {
            f.DoesNotRequireTarget = true;
            f.MaxDistance = 1.0f;
            if (c.slowing) f.sceneObject().AddComponent<SlowEffect>();
        });
        Step();
        launcher->Fire();
        ASSERT_EQ(launcher->NumProjectiles(), 1);
        // A handle turns false once its object is destroyed, which tells a kept copy from a
        // destroyed one.
        const Handle<BaseProjectile> fired = launcher->Projectiles()[0];
        StepSeconds(0.5f);
        EXPECT_EQ(launcher->NumProjectiles(), 0);
        EXPECT_EQ(ProjectilePool::IdleCount(*shot), c.kept ? 1 : 0);
        EXPECT_EQ(static_cast<bool>(fired), c.kept);
        launcher->Fire();
        ASSERT_EQ(launcher->NumProjectiles(), 1);
        EXPECT_EQ(launcher->Projectiles()[0] == fired, c.kept);
        if (!c.kept) continue;
        // Found reusable once, it is looked at again when it gains a part on a later flight.
        fired->sceneObject().AddComponent<SlowEffect>();
        StepSeconds(0.5f);
        EXPECT_EQ(ProjectilePool::IdleCount(*shot), 0);
        EXPECT_FALSE(fired);
    }
}

}  // namespace
