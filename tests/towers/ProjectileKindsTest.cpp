/*
 * Fires projectiles of several kinds, or builds their components directly, and steps simulated
 * time to check how they move, when they can hurt and when they are gone. Launcher() makes a
 * launcher that needs no target, and the shots are read from its Projectiles() list and kept as
 * Handles, which turn false once the shot is destroyed. Many waits come in pairs on either side of
 * an expected moment, so changing a duration in the tested code means moving both. The target
 * provider defined here is registered for reflection at the end, which lets a template name it by
 * string.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TowersFixture.h"
#include "combat/CombatRules.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "fx/Rotate.h"
#include "shared/EntityManager.h"
#include "towers/ArchedProjectiles.h"
#include "towers/BounceOffWallsProjectile.h"
#include "towers/BounceToNearbyTargetProjectile.h"
#include "towers/IncreaseDamageOverDistance.h"
#include "towers/MagicScythe.h"
#include "towers/SpreadProjectile.h"

using namespace engine;
using namespace Gravik;

namespace {

// Hands out the targets the test puts in `given`, and notes the origin of each refill.
class RecordingTargets : public TargetProvider {
public:
    // The provider that runs is a copy made from a template, so the test has no instance to fill
    // beforehand. This static store reaches whichever copy runs; it outlives a test, so a test
    // must reset it before use.
    struct Store {
        std::vector<Transform*> given;
        std::vector<Vector2> origins;
    };
    static Store& store() {
        static Store s;
        return s;
    }
    // The full list is given again on every call, so an unwanted second refill shows as a second
    // origin.
    std::vector<Transform*> GetTargets(Vector2 origin) override {
        store().origins.push_back(origin);
        return store().given;
    }
};

class ProjectileKindsTest : public TowersTest {
protected:
    // Speed and range together bound a shot's life: range 1 at speed 10 is 0.1 s. The default
    // range of 20 leaves room for the longer flights.
    FireProjectile* Launcher(SceneObject* projectile, Vector2 at, float speed, float range = 20.0f) {
        FireProjectile* f = MakeLauncher(projectile, at, 0.0f, [speed, range](FireProjectile& l) {
            l.DoesNotRequireTarget = true;
            l.TravelSpeed = speed;
            l.MaxDistance = range;
        });
        Step();
        return f;
    }

    // True while the shot's damage trigger is on, which lets a test check a damage window without
    // a victim. A shot with no Damage or no trigger does not hurt.
    static bool Hurts(const BaseProjectile& p) {
        const Damage* d = p.GetComponent<Damage>();
        return d && d->Trigger() && d->Trigger()->enabled();
    }
};

TEST_F(ProjectileKindsTest, AnArchedShellPeaksHalfwayAndHurtsOnlyWhereItLands) {
    SceneObject* shell = MakeTemplate(R"({"objects": [{"id": 1, "name": "ShellTemplate", "components": [
        {"type": "Entity", "id": 2},
        {"type": "Rigidbody2D", "id": 3, "fields": {"bodyType": "Kinematic"}},
        {"type": "CircleCollider2D", "id": 4, "fields": {"isTrigger": true, "radius": 0.3}},
        {"type": "Damage", "id": 5, "fields": {"Amount": 1}},
        {"type": "ArchedProjectile", "id": 6, "fields": {"SpriteTransform": {"$ref": 7}, "ShadowTransform": {"$ref": 9}}}],
        "children": [{"id": 7, "name": "Sprite", "components": []}, {"id": 9, "name": "Shadow", "components": []}]}]})");
    // The target is 10 units away at speed 5, so the flight takes 2 s and peaks at 1 s.
    FireProjectile* mortar = Launcher(shell, {0, 0}, 5.0f);
    Transform& target = Mark({10, 0});
    mortar->OverridedTargetTransform(&target);
    SetFrameDelta(0.02f);
    mortar->Fire();
    auto* p = dynamic_cast<ArchedProjectile*>(mortar->Projectiles()[0].get());
    ASSERT_NE(p, nullptr);
    const Handle<BaseProjectile> held(p);
    // The landing point is fixed when the shell is fired: it must still come down at y 0.
    target.SetPosition({10, 5, 0});  // not followed
    EXPECT_FALSE(Hurts(*p));
    StepSeconds(1.0f);
    // The height is in the sprite's local position, while the shell's own transform moves along
    // the ground. The shadow is at half scale at the peak.
    EXPECT_NEAR(p->SpriteTransform->localPosition().y, 7.5f, 0.05f);
    EXPECT_NEAR(p->ShadowTransform->localScale().x, 0.5f, 0.02f);
    EXPECT_FALSE(p->arrived());
    StepSeconds(1.0f);
    EXPECT_TRUE(p->arrived());
    EXPECT_NEAR(p->transform().position().x, 10.0f, 0.1f);
    EXPECT_NEAR(p->transform().position().y, 0.0f, 0.01f);
    EXPECT_TRUE(Hurts(*p));
    StepSeconds(0.6f);
    EXPECT_FALSE(held);
}

TEST_F(ProjectileKindsTest, ABombEndsItsLauncherAndHurtsForItsWindow) {
    // Both times are seconds since the shot: at `hurtingAt` the bomb must still hurt, and by
    // `goneBy` it must be destroyed. The second case stretches the window with a Duration of 3.
    struct Case {
        const char* fields;
        float hurtingAt;
        float goneBy;
    };
    for (const Case& c : {Case{R"("TravelSpeed": 0)", 0.3f, 0.45f},
                          Case{R"("TravelSpeed": 0, "DamageOverTime": true, "Duration": 3)", 3.1f, 3.25f}}) {
        FireProjectile* sapper = Launcher(ProjectileTemplate("BombProjectile", c.fields), {0, 0}, 0.0f);
        Health* owner = EntityManager::Get<Health>(*sapper);
        SetFrameDelta(0.02f);
        sapper->Fire();
        // The launcher dies on the next frame, so the bomb is held by a Handle of its own and must
        // outlive it.
        const Handle<BaseProjectile> bomb = sapper->Projectiles()[0];
        EXPECT_FALSE(Hurts(*bomb));
        Step();
        EXPECT_TRUE(owner->IsDead()) << c.fields;
        StepSeconds(0.1f);
        EXPECT_FALSE(Hurts(*bomb)) << c.fields;
        // One frame of 0.02 s and a wait of 0.1 s have passed, so taking off 0.12 brings the clock
        // to `hurtingAt`: 0.3 - 0.12 = 0.18 s more in the first case.
        StepSeconds(c.hurtingAt - 0.12f);
        ASSERT_TRUE(bomb) << c.fields;
        EXPECT_TRUE(Hurts(*bomb)) << c.fields;
        StepSeconds(c.goneBy - c.hurtingAt);
        EXPECT_FALSE(bomb) << c.fields;
    }
}

TEST_F(ProjectileKindsTest, AHealAreaMendsItsSideOnlyInItsWindowAndSparesItsLauncher) {
    Health* ally = MakeHealth("Ally", Team::Hero, {0.5f, 0}, 10, "Tower");
    // Health 5 of 10 leaves room for one heal of 3 and part of another, so a second heal would
    // show as 10 instead of 8.
    ally->CurrentHealth(5);
    SceneObject* heal = MakeTemplate(R"({"objects": [{"id": 1, "name": "MendTemplate", "components": [
        {"type": "Entity", "id": 2},
        {"type": "Rigidbody2D", "id": 3, "fields": {"bodyType": "Kinematic"}},
        {"type": "CircleCollider2D", "id": 4, "fields": {"isTrigger": true, "radius": 1.0}},
        {"type": "Heal", "id": 5}, {"type": "HealProjectile", "id": 6}]}]})");
    FireProjectile* shaman = Launcher(heal, {0, 0}, 0.0f);
    SetFrameDelta(0.02f);
    shaman->Fire();
    const Handle<BaseProjectile> area = shaman->Projectiles()[0];
    StepSeconds(0.15f);
    EXPECT_EQ(ally->CurrentHealth(), 5);
    StepSeconds(0.15f);
    EXPECT_EQ(ally->CurrentHealth(), 8) << "the launcher's 3, once";
    // Unlike the bomb, a heal area does not kill the launcher that fired it.
    EXPECT_TRUE(EntityManager::Get<Health>(*shaman)->IsAlive());
    StepSeconds(0.15f);
    EXPECT_FALSE(area);
}

TEST_F(ProjectileKindsTest, SpreadAnglesCoverTheFanAndASingleChildFliesStraight) {
    struct Case {
        int count;
        float angle;
        std::vector<float> expected;
    };
    // A partial fan includes both edges, so 3 over 90 are 90 / 2 = 45 apart. In a full circle -180
    // and 180 are the same direction, so 4 are 360 / 4 = 90 apart and the last edge is left out. A
    // single child takes the middle of a partial fan but the start of a full circle, and none
    // gives an empty list.
    const Case cases[] = {
        {3, 90.0f, {-45, 0, 45}}, {4, 360.0f, {-180, -90, 0, 90}}, {1, 90.0f, {0}}, {1, 360.0f, {-180}},
        {0, 90.0f, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpreadProjectile::Angles(c.count, c.angle), c.expected) << c.count << " over " << c.angle;
}

TEST_F(ProjectileKindsTest, AnOrderedSpreadFiresOnItsDelayAndGoesWithItsLastChild) {
    SceneObject* child = ProjectileTemplate("Projectile", R"("TravelSpeed": 1)");
    SceneObject* fan = MakeTemplate(R"({"objects": [{"id": 1, "name": "FanTemplate", "components": [
        {"type": "Entity", "id": 2},
        {"type": "SpreadProjectile", "id": 3, "fields": {"NumProjectiles": 4, "SpreadAngle": 90, "Mode": "InOrder",
                                                         "FireDelay": 0.25}}],
        "children": [{"id": 4, "name": "Nozzle", "components": [{"type": "FireProjectile", "id": 5}]}]}]})");
    fan->GetComponent<SpreadProjectile>()->ProjectileTemplate = child;
    FireProjectile* tower = Launcher(fan, {0, 0}, 10.0f, 1.0f);
    SetFrameDelta(0.01f);
    tower->Fire();
    const Handle<BaseProjectile> spread = tower->Projectiles()[0];
    auto* s = dynamic_cast<SpreadProjectile*>(spread.get());
    ASSERT_NE(s, nullptr);
    std::vector<int> counts;
    // The samples fall just after the shots due at 0, 0.25, 0.5 and 0.75 s.
    for (float t : {0.005f, 0.25f, 0.25f, 0.25f}) {
        StepSeconds(t);
        counts.push_back(s->ChildFireProjectile->ProjectileCount());
    }
    // The children live 0.1 s (range 1 at speed 10), so each is gone before the next.
    EXPECT_EQ(counts, (std::vector<int>{1, 1, 1, 1}));
    EXPECT_FALSE(s->isDoneFiring());
    // The delay also follows the last shot, so firing ends at 4 x 0.25 = 1.0 s. This wait brings
    // the clock just past it.
    StepSeconds(0.27f);
    EXPECT_FALSE(spread) << "done at 1.0 s with no child left";
}

// The provider, named by its kind in the template, is refilled around the spread itself, first
// volley included (a refill around the provider's last origin would search around the zero point),
// and its two targets go to the first two children; the third aims as it would.
TEST_F(ProjectileKindsTest, ASpreadsProviderIsRefilledAroundTheSpreadAndRunsOut) {
    RecordingTargets::store() = {};
    Transform& a = Mark({25, 8});
    Transform& b = Mark({25, 2});
    RecordingTargets::store().given = {&a, &b};
    SceneObject* child = ProjectileTemplate("Projectile", R"("TravelSpeed": 1)");
    SceneObject* fan = MakeTemplate(R"({"objects": [{"id": 1, "name": "FanTemplate", "components": [
        {"type": "Entity", "id": 2},
        {"type": "SpreadProjectile", "id": 3, "fields": {"NumProjectiles": 3, "SpreadAngle": 90,
                                                         "TargetProvider": {"$type": "Test.RecordingTargets"}}}],
        "children": [{"id": 4, "name": "Nozzle", "components": [{"type": "FireProjectile", "id": 5}]}]}]})");
    fan->GetComponent<SpreadProjectile>()->ProjectileTemplate = child;
    // The tower stands far from the zero point, so a refill around the wrong origin cannot pass
    // for the right one.
    FireProjectile* tower = Launcher(fan, {20, 5}, 1.0f);
    tower->Fire();
    auto* s = dynamic_cast<SpreadProjectile*>(tower->Projectiles()[0].get());
    ASSERT_NE(s, nullptr);
    ASSERT_NE(dynamic_cast<RecordingTargets*>(s->TargetProvider.get()), nullptr) << "the copy keeps its kind";
    // Read before the step that makes the refill, because the recorded origin has to equal it
    // exactly.
    const Vector2 at(s->transform().position());
    Step();
    // One origin for three children: running out of targets does not cause another refill.
    EXPECT_EQ(RecordingTargets::store().origins, (std::vector<Vector2>{at}));
    EXPECT_GT(at.x, 19.0f);
    std::vector<Transform*> targets;
    for (const Handle<BaseProjectile>& c : s->ChildFireProjectile->Projectiles())
        targets.push_back(c->Target());
    // Targets are handed out in the provider's order, and the child left over has none.
    EXPECT_EQ(targets, (std::vector<Transform*>{&a, &b, nullptr}));
}

TEST_F(ProjectileKindsTest, DamageGrowsWithTheWholeUnitsFlownWhateverTheFrameRate) {
    for (float frame : {1.0f / 30.0f, 1.0f / 120.0f}) {
        SetFrameDelta(frame);
        SceneObject* o = Inactive("Dart", {0, 0});
        Damage* d = o->AddComponent<Damage>();
        d->Amount = 3;
        o->AddComponent<IncreaseDamageOverDistance>();
        o->SetActive(true);
        Step();
        for (int i = 0; i < 50; ++i) {
            // The last position is 0.05 x 49 = 2.45, which holds two whole units. Both passes move
            // the same distance in 50 steps and only the frame time differs, so growth by time
            // would give different amounts.
            o->transform().SetPosition({0.05f * static_cast<float>(i), 0, 0});
            Step();
        }
        EXPECT_EQ(d->Amount, 3 + 2) << "2.45 units flown at " << frame;
        // Removed at once, so the next pass starts without this object.
        Object::DestroyImmediate(o);
    }
}

TEST_F(ProjectileKindsTest, AChainStrikesEachVictimOnceAndAtMostBounceCountPlusOne) {
    std::vector<Health*> monsters;
    for (float x : {3.0f, 5.0f, 7.0f, 9.0f})
        monsters.push_back(MakeHealth("M" + std::to_string(int(x)), Team::Monster, {x, 0}, 100));
    // The template leaves the bounce count at its default. Three victims are struck, so that
    // default is 2.
    SceneObject* bolt = ProjectileTemplate("BounceToNearbyTargetProjectile",
                                           R"("TravelSpeed": 1, "CustomBounceDistance": true)",
                                           R"("Amount": 5, "team": "Hero")");
    FireProjectile* tower = Launcher(bolt, {0, 0}, 10.0f, 20.0f);
    // Only the first victim is given; the projectile finds the others itself, each 2 units further
    // on.
    tower->OverridedTargetTransform(&monsters[0]->transform());
    SetFrameDelta(0.01f);
    tower->Fire();
    StepSeconds(3.0f);
    std::vector<int> health;
    for (Health* m : monsters) health.push_back(m->CurrentHealth());
    // A second strike on the same monster would leave 94. The 3 comes from the launcher and not
    // from the template's Amount of 5, and the fourth monster is beyond the last bounce.
    EXPECT_EQ(health, (std::vector<int>{97, 97, 97, 100})) << "the launcher's 3 each, once";
}

TEST_F(ProjectileKindsTest, ADiscFliesByItsImpulseAndAShieldSendsItBack) {
    // The body is not kinematic here, unlike in the other templates: the disc is moved by an
    // impulse, so its speed is read from the body.
    SceneObject* disc = MakeTemplate(R"({"objects": [{"id": 1, "name": "ChakramTemplate", "components": [
        {"type": "Entity", "id": 2},
        {"type": "Rigidbody2D", "id": 3, "fields": {"freezeRotation": true}},
        {"type": "CircleCollider2D", "id": 4, "fields": {"isTrigger": true, "radius": 0.2}},
        {"type": "Damage", "id": 5, "fields": {"Amount": 1, "AttackTypes": "Chakram"}},
        {"type": "BounceOffWallsProjectile", "id": 6}]}]})");
    FireProjectile* tower = Launcher(disc, {0, 0}, 5.0f, 4.0f);
    tower->Fire();
    const Handle<BaseProjectile> p = tower->Projectiles()[0];
    auto* body = p->GetComponent<Rigidbody2D>();
    StepSeconds(0.2f);
    EXPECT_GT(body->velocity().x, 4.0f);
    // The rule is called directly, with a mark ahead of the disc in place of a shield, so no
    // contact has to be arranged.
    ShieldDeflectsChakramRule::DeflectChakram(Mark({2, 0}), p->transform());
    Step();
    EXPECT_LT(body->velocity().x, -4.0f);
    // The range counts the path flown, not the distance from the launcher: about 1 unit out and 3
    // back, which speed 5 covers in 0.8 s.
    StepSeconds(1.5f);
    EXPECT_FALSE(p) << "4 units flown in all";
}

TEST_F(ProjectileKindsTest, AScytheSpinsAndCutsFromTwoSecondsForItsLifespanAndGoesThreeSecondsLater) {
    SceneObject* o = Inactive("Scythe", {1, 1});
    auto* blade = o->AddComponent<CircleCollider2D>();
    blade->SetIsTrigger(true);
    auto* spin = o->AddComponent<Rotate>();
    // Switched off beforehand, so a spinning blade later shows that the scythe turned it on.
    spin->SetEnabled(false);
    o->AddComponent<MagicScythe>()->Lifespan = 4.0f;
    o->SetActive(true);
    const Handle<SceneObject> held(o);
    SetFrameDelta(0.05f);
    std::vector<bool> cutting, spinning;
    // The samples are at 1.9, 2.1, 5.9 and 6.1 s, on either side of the start at 2 s and the end
    // of cutting at 2 + 4 = 6 s. The spin goes on after the cutting stops.
    for (float t : {1.9f, 0.2f, 3.8f, 0.2f}) {
        StepSeconds(t);
        cutting.push_back(blade->enabled());
        spinning.push_back(spin->enabled());
    }
    EXPECT_EQ(cutting, (std::vector<bool>{false, true, true, false}));
    EXPECT_EQ(spinning, (std::vector<bool>{false, true, true, true}));
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, 0.0f) << "it sits on its parent's origin";
    // The scythe goes at 6 + 3 = 9 s; these waits look at 8.9 and 9.2 s.
    StepSeconds(2.8f);
    EXPECT_TRUE(held);
    StepSeconds(0.3f);
    EXPECT_FALSE(held);
}

}  // namespace

// The string must match the `$type` in the spread's template, and the base lets the type fill a
// TargetProvider field.
GRAVIK_REFLECT(RecordingTargets, "Test.RecordingTargets") {
    type.Base<TargetProvider>();
}
