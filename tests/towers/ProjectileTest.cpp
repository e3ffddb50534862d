/*
 * Follows projectiles from firing to their end, whether by range, wall, victim, cancelling,
 * shutdown, the owner's death or plain destruction. Each test builds a launcher from a template,
 * steps once, fires, steps the clock and then looks at handles, counts, health, sounds or the text
 * lines noted in the fixture. Ending by collision and ending by shutdown are separate paths, and
 * one projectile may take both, each once. Emitters, the continuous kind, follow timing rules of
 * their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TowersFixture.h"
#include "core/objects/ContainerManager.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/render/ParticleSystem.h"
#include "shared/EntityManager.h"
#include "towers/ContinuousProjectile.h"

using namespace engine;
using namespace Gravik;

namespace {

using ProjectileTest = TowersTest;

TEST_F(ProjectileTest, AStraightProjectileEndsInTheFirstFrameItHasFlownPastItsRange) {
    FireProjectile* launcher = MakeLauncher(ProjectileTemplate(), {0, 0}, 0.0f, [](FireProjectile& f) {
        f.DoesNotRequireTarget = true;
        f.TravelSpeed = 10.0f;
        f.MaxDistance = 20.0f;
    });
    Step();
    // 10 units a second in quarter seconds is 2.5 a frame: eight frames reach exactly 20 and the
    // ninth 22.5. These numbers are exact in binary, so the limit is tested without rounding.
    SetFrameDelta(0.25f);
    launcher->Fire();
    const Handle<BaseProjectile> arrow = launcher->Projectiles()[0];
    Step(8);
    ASSERT_TRUE(arrow);  // exactly at its range: on
    EXPECT_FLOAT_EQ(arrow->DistanceTraveled(), 20.0f);
    EXPECT_FLOAT_EQ(arrow->transform().position().x, 20.0f);
    Step();
    EXPECT_FALSE(arrow);
    EXPECT_EQ(Lines().back(), "Collided -");
}

TEST_F(ProjectileTest, WallsStopItOnceWithOneImpactEffectAndOneSound) {
    SceneObject* impact = MakeTemplate(R"({"objects": [{"id": 1, "name": "SplinterTemplate"}]})");
    SceneObject* arrow = ProjectileTemplate("Test.RecordingProjectile", R"("ImpactSound": "EnemyCommonHit")");
    arrow->GetComponent<BaseProjectile>()->ImpactParticleTemplate = impact;
    FireProjectile* launcher = MakeLauncher(arrow, {0, 0}, 0.0f, [](FireProjectile& f) {
        f.DoesNotRequireTarget = true;
        f.TravelSpeed = 6.0f;
    });
    // The walls overlap around y = 0 at the same x, so the arrow meets both at once; the second
    // contact may not add another effect or sound.
    Wall({2.0f, 0.1f}, {0.2f, 1});
    Wall({2.0f, -0.1f}, {0.2f, 1});
    Step();
    launcher->Fire();
    // Stops in the frame the arrow is gone, while the impact sound is still playing; the bound of
    // 60 keeps a missed wall from looping on.
    for (int frame = 0; frame < 60 && launcher->NumProjectiles() > 0; ++frame) Step();
    EXPECT_EQ(launcher->NumProjectiles(), 0);
    EXPECT_EQ(Lines().back(), "Collided Wall");
    EXPECT_EQ(SoundLibrary::PlayingInstances("EnemyCommonHit").size(), 1u);
    Transform* effects = ContainerManager::Get(ContainerType::VisualEffects);
    ASSERT_EQ(effects->childCount(), 1);
    EXPECT_EQ(effects->GetChild(0)->sceneObject().name(), "Splinter");
}

TEST_F(ProjectileTest, PiercingPassesThroughItsCountOfVictimsAndStopsInTheNext) {
    struct Case {
        bool piercing;
        int32_t count;
        int hurt;
        bool flying;  // still in the air after the last monster
    };
    // Without piercing the first monster stops the arrow. A count of 2 passes two and stops in the
    // third, which is hurt as well, making 3. A count of -1 sets no limit, so all four are hurt
    // and the arrow flies on.
    const Case cases[] = {{false, -1, 1, false}, {true, 2, 3, false}, {true, -1, 4, true}};
    float y = 0.0f;
    for (const Case& c : cases) {
        y += 10.0f;
        std::vector<Health*> row;
        for (int i = 0; i < 4; ++i) row.push_back(MakeHealth("Monster", Team::Monster, {1.5f + i, y}));
        const std::string fields =
            Format(R"("Piercing": {0}, "PierceCount": {1})", c.piercing ? "true" : "false", c.count);
        FireProjectile* launcher =
            MakeLauncher(ProjectileTemplate("Projectile", fields), {0, y}, 0.0f, [](FireProjectile& f) {
                f.DoesNotRequireTarget = true;
                f.MaxDistance = 7.0f;
            });
        Step();
        launcher->Fire();
        StepSeconds(1.4f);
        int hurt = 0;
        for (Health* h : row) hurt += h->CurrentHealth() < 10;
        EXPECT_EQ(hurt, c.hurt) << c.count;
        EXPECT_EQ(launcher->NumProjectiles(), c.flying ? 1 : 0) << c.count;
    }
}

TEST_F(ProjectileTest, ItCollidesOnceAndShutsDownOnceEachButMayDoBoth) {
    FireProjectile* launcher = MakeLauncher(ProjectileTemplate(), {0, 0}, 0.0f, [](FireProjectile& f) {
        f.DoesNotRequireTarget = true;
        f.TravelSpeed = 0.0f;
    });
    Step();
    launcher->Fire();
    BaseProjectile* p = launcher->Projectiles()[0].get();
    // Cancelling counts as a collision with nothing, so the second cancel and the direct collision
    // add no line. Shutdown is guarded separately and still goes through, once.
    p->CancelFire();
    p->CancelFire();
    p->HandleCollision(nullptr);
    p->Shutdown();
    p->Shutdown();
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"Init amount 7 layer 12 speed 0", "Collided -", "Shutdown"}));

    Lines().clear();
    launcher->Fire();
    p = launcher->Projectiles().back().get();
    p->Shutdown(0.5f);
    StepSeconds(0.3f);
    // The first would have ended it at 0.5 s. At 0.6 s it is still there, since the new delay runs
    // to 0.3 + 0.5 = 0.8 s; by 0.9 s it is over.
    p->Shutdown(0.5f);  // replaces the first
    StepSeconds(0.3f);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Init amount 7 layer 12 speed 0"}));
    StepSeconds(0.3f);
    EXPECT_EQ(Lines().back(), "Shutdown");
}

TEST_F(ProjectileTest, TheOwnersDeathLeavesAnArrowFlyingAndShutsAnEmitterDown) {
    SceneObject* emitter = MakeTemplate(R"({"objects": [{"id": 1, "name": "FlameTemplate", "components": [
        {"type": "Entity", "id": 2},
        {"type": "Rigidbody2D", "id": 3, "fields": {"bodyType": "Kinematic"}},
        {"type": "CircleCollider2D", "id": 4, "fields": {"isTrigger": true, "radius": 0.5}},
        {"type": "Damage", "id": 5, "fields": {"Amount": 1}},
        {"type": "ParticleSystem", "id": 6},
        {"type": "ContinuousProjectile", "id": 7, "fields": {"ShutdownSound": "EnemyCommonDie"}}]}]})");
    FireProjectile* flames =
        MakeLauncher(emitter, {0, 0}, 0.0f, [](FireProjectile& f) { f.DoesNotRequireTarget = true; });
    FireProjectile* bow = MakeLauncher(ProjectileTemplate(), {0, 5}, 0.0f, [](FireProjectile& f) {
        f.DoesNotRequireTarget = true;
        f.MaxDistance = 100.0f;
    });
    Step();
    flames->Fire();
    bow->Fire();
    Step();
    const Handle<BaseProjectile> flame = flames->Projectiles()[0];
    // No frame is stepped between the kills and the next two checks, so the flame has to stop and
    // play its sound within the Kill call itself.
    EntityManager::Get<Health>(*flames)->Kill();
    EntityManager::Get<Health>(*bow)->Kill();
    EXPECT_TRUE(flame->GetComponent<ParticleSystem>()->isStopped() ||
                !flame->GetComponent<ParticleSystem>()->isEmitting());
    EXPECT_EQ(SoundLibrary::PlayingInstances("EnemyCommonDie").size(), 1u);
    StepSeconds(0.5f);
    EXPECT_EQ(bow->NumProjectiles(), 1);
    StepSeconds(5.0f);
    EXPECT_FALSE(flame);
}

TEST_F(ProjectileTest, AnEmitterHurtsOnlyAfterItsFirstSecondAndLastsTwoSecondsPastItsLastHit) {
    SceneObject* emitter = MakeTemplate(R"({"objects": [{"id": 1, "name": "FlameTemplate", "components": [
        {"type": "Entity", "id": 2},
        {"type": "Rigidbody2D", "id": 3, "fields": {"bodyType": "Kinematic"}},
        {"type": "CircleCollider2D", "id": 4, "fields": {"isTrigger": true, "radius": 1.0}},
        {"type": "Damage", "id": 5, "fields": {"Amount": 1, "IsSingleTarget": true}},
        {"type": "DamageOverTime", "id": 6, "fields": {"Delay": 0.3}},
        {"type": "ContinuousProjectile", "id": 7}]}]})");
    Health* monster = MakeHealth("Monster", Team::Monster, {0.5f, 0}, 100);
    FireProjectile* flames = MakeLauncher(emitter, {0, 0}, 0.0f, [](FireProjectile& f) {
        f.DoesNotRequireTarget = true;
        f.IsSingleTarget = true;  // an emitter hits every victim whatever it was given
    });
    // Out of the monster's reach, so it hits nothing and shows how long an unused emitter lasts.
    FireProjectile* idle =
        MakeLauncher(emitter, {0, 20}, 0.0f, [](FireProjectile& f) { f.DoesNotRequireTarget = true; });
    Step();
    flames->Fire();
    idle->Fire();
    const Handle<BaseProjectile> burning = flames->Projectiles()[0];
    const Handle<BaseProjectile> unused = idle->Projectiles()[0];
    StepSeconds(0.9f);
    EXPECT_EQ(monster->CurrentHealth(), 100);
    StepSeconds(0.6f);
    EXPECT_LT(monster->CurrentHealth(), 100);
    // This is at 1.5 s. With nobody left to hit, the two seconds run from a hit no later than
    // this, so the emitter is gone by about 3.5 s.
    Object::Destroy(&monster->sceneObject());  // after its last hit
    StepSeconds(1.2f);
    EXPECT_TRUE(burning);
    EXPECT_TRUE(unused);  // 2.7 s: its first second and two more are nearly over
    // Now 3.2 s, past the 1 + 2 = 3 s of the unused one. The other is checked at 3.7 s, when its
    // own time is over as well.
    StepSeconds(0.5f);
    EXPECT_FALSE(unused);
    StepSeconds(0.5f);
    EXPECT_FALSE(burning);
}

TEST_F(ProjectileTest, WhileQuittingItPlaysNoSoundButStillTellsItsLauncher) {
    SceneObject* arrow =
        ProjectileTemplate("Test.RecordingProjectile", R"("DestroySound": "EnemyCommonDie")");
    FireProjectile* launcher = MakeLauncher(arrow, {0, 0}, 0.0f, [](FireProjectile& f) {
        f.DoesNotRequireTarget = true;
        f.MaxDistance = 100.0f;
    });
    Step();
    launcher->Fire();
    launcher->Fire();
    int gone = 0;
    launcher->ProjectileDestroyed.Add([&gone](BaseProjectile*) { ++gone; });
    // Destroyed directly, with no collision or shutdown first, so the sound and the event have to
    // come from the destruction itself.
    Object::Destroy(&launcher->Projectiles()[0]->sceneObject());
    Step();
    EXPECT_EQ(SoundLibrary::PlayingInstances("EnemyCommonDie").size(), 1u);
    world().Quit();
    // The first arrow has left the list, so index 0 is now the second one. The sound count stays
    // at 1 while both arrows are reported gone.
    Object::Destroy(&launcher->Projectiles()[0]->sceneObject());
    Step();
    EXPECT_EQ(SoundLibrary::PlayingInstances("EnemyCommonDie").size(), 1u);
    EXPECT_EQ(gone, 2);
}

}  // namespace
