/*
 * Checks how a launcher makes, limits and gives up its projectiles, and what may trigger a shot: a
 * direct Fire, a timer or the entity's death. Launchers come from the fixture's MakeLauncher,
 * whose callback sets the fields a test cares about, and most tests step once so that the
 * components have had a first frame before Fire. Results are read from the launcher's list of live
 * projectiles, from its ProjectileFired event and from the lines the recording projectile writes
 * when it is set up and shut down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TowersFixture.h"
#include "combat/Attack.h"
#include "combat/Die.h"
#include "combat/EntityAnimator.h"
#include "core/objects/ContainerManager.h"
#include "engine/anim/AnimController.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "shared/EntityManager.h"
#include "towers/FireProjectileOnDie.h"
#include "towers/FireProjectileTimer.h"

using namespace engine;
using namespace Gravik;

// Registers the type under a test name with Projectile as its base, adding no fields of its own.
GRAVIK_REFLECT(RecordingProjectile, "Test.RecordingProjectile") {
    type.Base<Projectile>();
}

namespace {

using FireProjectileTest = TowersTest;

TEST_F(FireProjectileTest, AShotTakesTheTemplatesValuesIntoItsSetUpAndTheLaunchersAfterIt) {
    Transform& target = Mark({5, 5});
    FireProjectile* launcher = MakeLauncher(ProjectileTemplate(), {2, 1}, 90.0f, [](FireProjectile& f) {
        f.FireOffset = 0.5f;
        f.IsSingleTarget = true;
    });
    launcher->OverridedTargetTransform(&target);
    std::vector<std::string> fired;
    // The values are copied to text while the event runs, so they show the projectile as listeners
    // get it. Compared with the Init line, the amount has gone from the template's 7 to the
    // launcher's 3 and the layer from 12 to 9.
    launcher->ProjectileFired.Add([&fired](BaseProjectile* p) {
        const Damage* d = EntityManager::Get<Damage>(*p);
        fired.push_back(Format("Fired amount {0} layer {1} single {2} target {3}", d->Amount,
                               d->Trigger()->sceneObject().layer(), d->IsSingleTarget,
                               p->Target() ? p->Target()->sceneObject().name() : "-"));
    });
    Step();
    launcher->Fire();
    // The template's damage while it sets up; the launcher's flight values already.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Init amount 7 layer 12 speed 4"}));
    EXPECT_EQ(fired, (std::vector<std::string>{"Fired amount 3 layer 9 single true target Mark"}));
    ASSERT_EQ(launcher->NumProjectiles(), 1);
    const BaseProjectile* arrow = launcher->Projectiles()[0].get();
    EXPECT_EQ(arrow->sceneObject().name(), "Arrow");
    EXPECT_EQ(arrow->transform().parent(), ContainerManager::Get(ContainerType::Projectiles));
    EXPECT_EQ(arrow->OwnerId(), EntityManager::GetID(*launcher));
    EXPECT_EQ(arrow->MaxDistance, 10.0f);
    EXPECT_EQ(arrow->transform().position(), Vector3(2, 1.5f, 0));  // pushed along its right, turned up
}

TEST_F(FireProjectileTest, ALauncherNeedsATargetAndAProjectileLeft) {
    FireProjectile* launcher =
        MakeLauncher(ProjectileTemplate(), {0, 0}, 0.0f, [](FireProjectile& f) { f.MaxProjectiles = 1; });
    Step();
    // With neither an override target nor DoesNotRequireTarget, this call makes nothing. Of the
    // two calls after the target is set, the first fills the only place and the second is refused
    // by the cap.
    launcher->Fire();
    EXPECT_EQ(launcher->NumProjectiles(), 0);
    launcher->OverridedTargetTransform(&Mark({5, 0}));
    launcher->Fire();
    launcher->Fire();
    ASSERT_EQ(launcher->NumProjectiles(), 1);
    // The cap counts live projectiles, not shots fired: once the destroyed one has left the list
    // in the next frame, the launcher can fire again.
    Object::Destroy(&launcher->Projectiles()[0]->sceneObject());
    Step();
    EXPECT_EQ(launcher->NumProjectiles(), 0);
    launcher->Fire();
    EXPECT_EQ(launcher->NumProjectiles(), 1);
}

TEST_F(FireProjectileTest, ALauncherWhoseTemplateHasNoProjectileSaysSoOnceAndFiresNothing) {
    SceneObject* rock = MakeTemplate(R"({"objects": [{"id": 1, "name": "RockTemplate"}]})");
    // The capture begins before the launcher exists, so the single error is counted over its
    // creation, its first frame and the Fire call together.
    LogCapture log;
    // Needing no target rules out the other reason for firing nothing, which leaves the template
    // as the cause.
    FireProjectile* launcher =
        MakeLauncher(rock, {0, 0}, 0.0f, [](FireProjectile& f) { f.DoesNotRequireTarget = true; });
    Step();
    launcher->Fire();
    EXPECT_EQ(launcher->NumProjectiles(), 0);
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_TRUE(log.Contains(LogType::Error, "carries no BaseProjectile"));
}

TEST_F(FireProjectileTest, TheOverrideTargetBeatsTheAttacksAndClearingItGoesBack) {
    FireProjectile* launcher = MakeLauncher(ProjectileTemplate(), {0, 0});
    SceneObject* ring = Make("Range", &launcher->transform());
    auto* circle = ring->AddComponent<CircleCollider2D>();
    circle->SetIsTrigger(true);
    circle->SetRadius(5.0f);
    auto* attack = ring->AddComponent<Attack>();
    Health* monster = MakeHealth("Monster", Team::Monster, {3, 0});
    // Gives the attack time to pick up the monster, which at distance 3 is inside the radius of 5.
    // The assert below matters because the fallback could not be told from having no target if the
    // attack had found none.
    StepSeconds(0.25f);
    ASSERT_EQ(attack->TargetTransform(), &monster->transform());
    EXPECT_EQ(launcher->targetTransform(), &monster->transform());
    Transform& mark = Mark({-3, 0});
    launcher->OverridedTargetTransform(&mark);
    EXPECT_EQ(launcher->targetTransform(), &mark);
    // Null removes the override instead of leaving the launcher without a target, so the attack's
    // choice counts again.
    launcher->OverridedTargetTransform(nullptr);
    EXPECT_EQ(launcher->targetTransform(), &monster->transform());
}

TEST_F(FireProjectileTest, AnAttackWhoseLauncherIsAtItsCapCancelsUnlessItsShotIsAttached) {
    struct Case {
        bool attached;
        bool cancels;
    };
    const Case cases[] = {{false, true}, {true, false}};
    float y = 0.0f;
    for (const Case& c : cases) {
        // Both cases share one world, so they are set 20 apart. With rings of radius 5 at y = 20
        // and y = 40, neither attack reaches the other case's monster.
        y += 20.0f;
        const std::string fields =
            c.attached ? R"("TravelSpeed": 0, "ParentToFireProjectile": true)" : R"("TravelSpeed": 0)";
        FireProjectile* launcher =
            MakeLauncher(ProjectileTemplate("Projectile", fields), {0, y}, 0.0f, [](FireProjectile& f) {
                f.MaxProjectiles = 1;
                // A shot that does not move stays alive near the launcher and keeps its only place
                // taken through the second wait.
                f.TravelSpeed = 0.0f;
            });
        SceneObject* ring = Make("Range", &launcher->transform());
        auto* circle = ring->AddComponent<CircleCollider2D>();
        circle->SetIsTrigger(true);
        circle->SetRadius(5.0f);
        auto* attack = ring->AddComponent<Attack>();
        std::vector<Vector2> attacked;
        attack->Attacked.Add([&attacked](Vector2 d) { attacked.push_back(d); });
        MakeHealth("Monster", Team::Monster, {3, y});
        StepSeconds(0.25f);
        ASSERT_EQ(attacked.back(), Vector2(1, 0));
        launcher->Fire();
        ASSERT_EQ(launcher->NumProjectiles(), 1);
        StepSeconds(0.25f);
        // A zero direction is how the attack reports a cancel. With the free shot the last
        // direction must have become zero; with the attached one it must still be something else,
        // such as the (1, 0) towards the monster.
        EXPECT_EQ(attacked.back() == Vector2::zero(), c.cancels) << c.attached;
    }
}

TEST_F(FireProjectileTest, TheTimerFiresEveryDelayWhileTheEntityLivesAndAnyShotRestartsIt) {
    FireProjectile* launcher = MakeLauncher(ProjectileTemplate(), {0, 0}, 0.0f, [](FireProjectile& f) {
        f.DoesNotRequireTarget = true;
        // The counts below are of live projectiles, so a long flight keeps the early shots from
        // ending before the test does.
        f.MaxDistance = 100.0f;
    });
    launcher->sceneObject().AddComponent<FireProjectileTimer>()->Delay = 1.0f;
    StepSeconds(0.5f);
    launcher->Fire();  // an animation's shot, say
    // The timer alone would have fired at 1.0 s. The shot at 0.5 s restarts it, so at 1.4 s only
    // 0.9 s have passed and nothing is due; the next 0.2 s take it past the full second.
    StepSeconds(0.9f);
    EXPECT_EQ(launcher->NumProjectiles(), 1);
    StepSeconds(0.2f);
    EXPECT_EQ(launcher->NumProjectiles(), 2);
    EntityManager::Get<Health>(*launcher)->Kill();
    // Three delays' worth of time, so a timer still running after the death would raise the count.
    StepSeconds(3.0f);
    EXPECT_EQ(launcher->NumProjectiles(), 2);
}

// A tower's head carries the animator its attack-speed upgrades raise; its timer runs at that speed.
TEST_F(FireProjectileTest, TheTimerRunsAtTheAnimatorsAttackSpeed) {
    FireProjectile* launcher = MakeLauncher(ProjectileTemplate(), {0, 0}, 0.0f, [](FireProjectile& f) {
        f.DoesNotRequireTarget = true;
        f.MaxDistance = 100.0f;
    });
    auto* animator = launcher->sceneObject().AddComponent<Animator>();
    animator->SetController(Resources::Load<AnimController>("Controllers/Towers/TowerHead"));
    ASSERT_FLOAT_EQ(animator->GetFloat(FireProjectileTimer::attackSpeedParameter), 1.0f);
    animator->SetFloat(FireProjectileTimer::attackSpeedParameter, 1.25f);  // greased cogs
    auto* timer = launcher->sceneObject().AddComponent<FireProjectileTimer>();
    timer->Delay = 1.0f;
    // The delay is divided by the attack speed: 1 / 1.25 = 0.8 s, so shots fall due at about 0.8 s
    // and 1.6 s, just before the checks at 0.85 s and 1.65 s.
    StepSeconds(0.85f);
    EXPECT_EQ(launcher->NumProjectiles(), 1) << "every 0.8 s";
    StepSeconds(0.8f);
    EXPECT_EQ(launcher->NumProjectiles(), 2);
    Object::Destroy(animator);
    // Counted from the shot at about 1.6 s, this ends near 0.95 s: past the old 0.8 s but short of
    // the full second. The last 0.15 s bring it to about 1.1 s.
    StepSeconds(0.9f);
    EXPECT_EQ(launcher->NumProjectiles(), 2) << "without the animator, a second again";
    StepSeconds(0.15f);
    EXPECT_EQ(launcher->NumProjectiles(), 3);
}

TEST_F(FireProjectileTest, ADeathVolleyNeedsNoTargetButKeepsTheCap) {
    FireProjectile* launcher = MakeLauncher(ProjectileTemplate(), {0, 0}, 0.0f, [](FireProjectile& f) {
        f.MaxProjectiles = 1;
        f.MaxDistance = 100.0f;
    });
    launcher->sceneObject().AddComponent<Die>();
    // Asks for three shots where the cap allows one. No target is set and DoesNotRequireTarget
    // stays off, so the one shot shows that a death volley skips the target check but not the cap.
    launcher->sceneObject().AddComponent<FireProjectileOnDie>()->Amount = 3;
    std::vector<BaseProjectile*> fired;
    launcher->ProjectileFired.Add([&fired](BaseProjectile* p) { fired.push_back(p); });
    Step();
    EntityManager::Get<Health>(*launcher)->Kill();
    Step();  // the death plays in the frame after
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(FireProjectileTest, TheFireSoundDefaultsToTheEntitysNameAndIsSilentWithoutOne) {
    SceneObject* arrow = ProjectileTemplate();
    FireProjectile* named = MakeLauncher(arrow, {0, 0}, 0.0f, [](FireProjectile& f) {
        f.sceneObject().AddComponent<EntityAnimator>()->EntityName = "TurretCrossbowTurret";
        f.DoesNotRequireTarget = true;
    });
    FireProjectile* unnamed =
        MakeLauncher(arrow, {0, 5}, 0.0f, [](FireProjectile& f) { f.DoesNotRequireTarget = true; });
    Step();
    // The default is the animator's EntityName followed by "Attack", and it is in place after the
    // first frame.
    EXPECT_EQ(named->FireSound, "TurretCrossbowTurretAttack");
    EXPECT_EQ(unnamed->FireSound, "");
    LogCapture log;
    named->Fire();
    unnamed->Fire();
    EXPECT_EQ(SoundLibrary::PlayingInstances("TurretCrossbowTurretAttack").size(), 1u);
    EXPECT_TRUE(log.Messages().empty());  // an empty group name plays nothing and says nothing
}

TEST_F(FireProjectileTest, ADestroyedLauncherShutsItsProjectilesDown) {
    FireProjectile* launcher = MakeLauncher(ProjectileTemplate(), {0, 0}, 0.0f, [](FireProjectile& f) {
        f.DoesNotRequireTarget = true;
        f.MaxDistance = 100.0f;
    });
    Step();
    // The handles are copied because the launcher, and its list with it, is destroyed below. A
    // handle tests false once its object is gone, which the last loop relies on.
    std::vector<Handle<BaseProjectile>> live;
    for (int i = 0; i < 3; ++i) launcher->Fire();
    for (const Handle<BaseProjectile>& p : launcher->Projectiles()) live.push_back(p);
    int gone = 0;
    for (const Handle<BaseProjectile>& p : live)
        p->ProjectileDestroyed.Add([&gone](BaseProjectile*) { ++gone; });
    Object::Destroy(&launcher->sceneObject());
    Step();
    // Three set-ups, then one shutdown for each projectile, all within the frame that destroys the
    // launcher.
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "Init amount 7 layer 12 speed 4", "Init amount 7 layer 12 speed 4",
                           "Init amount 7 layer 12 speed 4", "Shutdown", "Shutdown", "Shutdown"}));
    EXPECT_EQ(gone, 3);
    for (const Handle<BaseProjectile>& p : live) EXPECT_FALSE(p);
}

}  // namespace
