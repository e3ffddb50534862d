/*
 * Builds small combat scenes from healths and damage triggers, steps the simulation and checks who
 * lost or gained health. Hits come from trigger contacts found while stepping, so the tests place
 * colliders inside or outside each other's reach and read CurrentHealth after a step or two. The
 * amount test differs: it calls GetDamageAmount directly and needs no step. The fixture adds a
 * switch that opens and closes a swing and a list of AttackHit results, which the swing test reads
 * in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CombatFixture.h"
#include "ai/Movement.h"
#include "combat/DamageImpactEffect.h"
#include "core/objects/ContainerManager.h"
#include "engine/scene/Transform.h"
#include "shared/EntityManager.h"

using namespace engine;
using namespace Gravik;

namespace {

class DamageTest : public CombatTest {
protected:
    // A swing's trigger: the Damage's own collider.
    static void Swing(Damage& d, bool open) { d.Trigger()->SetEnabled(open); }

    // Results of AttackHit in the order they came: true for a swing that reached somebody, false
    // for one that closed without reaching anybody.
    std::vector<bool> hits;
    // The handler captures the fixture and is not removed, so the Damage must not raise AttackHit
    // after the fixture is gone.
    void ListenToSwings(Damage& d) {
        d.AttackHit.Add([this](bool reached) { hits.push_back(reached); });
    }
};

TEST_F(DamageTest, TheAmountIsScaledTruncatedAndCountedAsHitsAgainstHealthsThatCountHits) {
    struct Case {
        const char* what;
        bool heal;
        int32_t amount;
        bool useHits;
        int32_t hitsPerSwing;
        bool victimCountsHits;
        float factor;
        int32_t expected;
    };
    // Truncation and rounding differ in both scaled cases: 5 * 1.5 = 7.5 gives 7 and 3 * 0.5 = 1.5
    // gives 1, where rounding would give 8 and 2. For a victim that counts hits the amount of 5 is
    // ignored: the result is 1, and the 3 in Hits matters once UseHits is set.
    const Case cases[] = {
        {"plain", false, 5, false, 1, false, 1.0f, 5},
        {"scaled up and truncated", false, 5, false, 1, false, 1.5f, 7},
        {"scaled down and truncated", false, 3, false, 1, false, 0.5f, 1},
        {"a counted hit is one", false, 5, false, 3, true, 1.0f, 1},
        {"or Hits with UseHits", false, 5, true, 3, true, 1.0f, 3},
        {"a heal is negated", true, 4, false, 1, false, 1.0f, -4},
    };
    for (const Case& c : cases) {
        // The victim stands far from the damage at the origin, whose radius is 0.5, so no contact
        // can mix with the direct call below.
        Health* victim = MakeHealth("Victim", Team::Monster, {20, 20}, 10, "Monster",
                                    [&c](Health& h) { h.UseNumHits = c.victimCountsHits; });
        const auto setup = [&c](Damage& d) {
            d.UseHits = c.useHits;
            d.Hits = c.hitsPerSwing;
        };
        Damage* d = c.heal ? MakeDamage<Heal>("Heal", Team::Hero, {0, 0}, c.amount, 0.5f, setup)
                           : MakeDamage("Hit", Team::Hero, {0, 0}, c.amount, 0.5f, setup);
        EXPECT_EQ(d->GetDamageAmount(*victim, c.factor), c.expected) << c.what;
    }
}

TEST_F(DamageTest, ASwingHitsEachVictimOnceAndTheNextSwingHitsItAgain) {
    Health* monster = MakeHealth("Monster", Team::Monster, {0, 0}, 20);
    Damage* sword = MakeDamage("Sword", Team::Hero, {0, 0}, 3);
    ListenToSwings(*sword);
    Step(2);
    EXPECT_EQ(monster->CurrentHealth(), 17);
    // Out and back in during the same swing: no second hit.
    monster->transform().SetPosition({5, 0, 0});
    // The monster is now 5 units away, which ends the contact. Coming back starts a new one, so
    // the swing itself has to remember whom it has hit.
    Step(2);
    monster->transform().SetPosition({0, 0, 0});
    Step(2);
    EXPECT_EQ(monster->CurrentHealth(), 17);
    Swing(*sword, false);
    Step();
    // One swing gives one result, though the monster entered it twice.
    EXPECT_EQ(hits, (std::vector<bool>{true}));
    // Reopening the trigger starts a new swing that has forgotten its victims, so the health falls
    // from 17 to 14.
    Swing(*sword, true);
    Step(2);
    EXPECT_EQ(monster->CurrentHealth(), 14);

    // A swing that reaches nobody says so when it closes.
    monster->transform().SetPosition({9, 0, 0});
    // The monster left before this close, but the second swing had already hit it and still counts
    // as true. The third swing opens with nobody in reach and adds the false.
    Swing(*sword, false);
    Step(2);
    Swing(*sword, true);
    Step(2);
    Swing(*sword, false);
    Step();
    EXPECT_EQ(hits, (std::vector<bool>{true, true, false}));
}

// The nearest is made second of the three, so a choice by creation order would pick the wrong one.
// The distances are 1.2, 0.3 and 0.8, all within the radius of 1.5.
TEST_F(DamageTest, ASingleTargetSwingHitsOnlyTheNearestOfThoseTouchedAndThenNobody) {
    Health* far = MakeHealth("Far", Team::Monster, {1.2f, 0});
    Health* nearest = MakeHealth("Nearest", Team::Monster, {0.3f, 0});
    Health* middle = MakeHealth("Middle", Team::Monster, {-0.8f, 0});
    Damage* arrowhead =
        MakeDamage("Arrowhead", Team::Hero, {0, 0}, 4, 1.5f, [](Damage& d) { d.IsSingleTarget = true; });
    Step(2);
    EXPECT_EQ(nearest->CurrentHealth(), 6);
    EXPECT_EQ(far->CurrentHealth(), 10);
    EXPECT_EQ(middle->CurrentHealth(), 10);
    // Closer than the three before it, yet unhurt: the swing's one hit is already spent.
    Health* late = MakeHealth("Late", Team::Monster, {0.1f, 0});
    Step(3);
    EXPECT_EQ(late->CurrentHealth(), 10);
    // The two that were touched but spared are remembered along with the one that was hit. The
    // late arrival is not.
    EXPECT_EQ(arrowhead->Victims().size(), 3u);
}

// The wall stands between the shockwave at 0 and the monster at 1.5, which is inside the radius of
// 2. The contact therefore exists from the start, and sight alone decides.
TEST_F(DamageTest, AVictimOutOfSightIsNeitherHitNorRememberedUntilItComesIntoView) {
    Health* monster = MakeHealth("Monster", Team::Monster, {1.5f, 0});
    SceneObject* wall = Wall({0.8f, 0}, {0.2f, 3});
    Damage* shockwave =
        MakeDamage("Shockwave", Team::Hero, {0, 0}, 2, 2.0f, [](Damage& d) { d.RequiresLos = true; });
    Step(2);
    EXPECT_EQ(monster->CurrentHealth(), 10);
    // Were the hidden monster remembered here, the rule of one hit per swing would keep it from
    // being hit once the wall is gone.
    EXPECT_TRUE(shockwave->Victims().empty());
    Object::Destroy(wall);
    StepSeconds(0.3f);  // the victim's next stay check asks again
    EXPECT_EQ(monster->CurrentHealth(), 8);
}

TEST_F(DamageTest, AHealReachesItsOwnSideButNotTheDead) {
    Health* ally = MakeHealth("Ally", Team::Hero, {0, 0}, 10, "Tower");
    Health* fallen = MakeHealth("Fallen", Team::Hero, {5, 0}, 10, "Tower");
    Health* monster = MakeHealth("Monster", Team::Monster, {0, 0.2f});
    // The healths start below their maximum of 10 so that a heal would show: the ally goes from 4
    // to 7, and the monster, also in reach of the spring, stays at 4.
    ally->CurrentHealth(4);
    monster->CurrentHealth(4);
    fallen->Kill();
    MakeDamage<Heal>("Spring", Team::Hero, {0, 0}, 3);
    // The dead ally lies 5 units away and needs a heal of its own, as the first one does not reach
    // it.
    MakeDamage<Heal>("Grave", Team::Hero, {5, 0}, 3);
    Step(2);
    EXPECT_EQ(ally->CurrentHealth(), 7);
    EXPECT_EQ(monster->CurrentHealth(), 4);
    EXPECT_EQ(fallen->CurrentHealth(), 0);
}

// With a delay of 0.5 the victims are forgotten at 0.1, 0.6 and 1.1 s. The first touch costs 1,
// and the checks after 0.1 and 0.6 s cost 1 each; the check after 1.1 s would fall past the 1.15 s
// run, so the loss is 3. A delay of 0 forgets once, at 0.1 s, and does not repeat, so the loss
// stays at 2 even after 2 s.
TEST_F(DamageTest, DamageOverTimeForgetsVictimsATenthOfASecondAfterCreationThenEveryDelay) {
    struct Case {
        float delay;
        float seconds;
        int32_t expectedLoss;
    };
    // Each clearing lets the next stay check (every 0.2 s) hit again.
    const Case cases[] = {{0.5f, 1.15f, 3}, {0.0f, 2.0f, 2}};
    for (const Case& c : cases) {
        Health* monster = MakeHealth("Monster", Team::Monster, {0, 0}, 100);
        Damage* fire = MakeDamage("Fire", Team::Hero, {0, 0}, 1);
        fire->sceneObject().AddComponent<DamageOverTime>()->Delay = c.delay;
        StepSeconds(c.seconds);
        EXPECT_EQ(100 - monster->CurrentHealth(), c.expectedLoss) << c.delay;
        Object::Destroy(&monster->sceneObject());
        Object::Destroy(&fire->sceneObject());
        // Lets the destruction take effect, so that the next case does not start with the old fire
        // still burning at the same place.
        Step();
    }
}

TEST_F(DamageTest, WhileTheHeroDashesMonstersCannotHurtItAndTheDashHurtsThem) {
    Health* heroHealth = MakeHealth("Hero", Team::Hero, {0, 0}, 10, "Player");
    SceneObject* hero = &heroHealth->sceneObject();
    Movement* movement = hero->AddComponent<Movement>();
    // Stays inactive until its collider, damage and dash parts are attached, so that they start
    // together on a complete object.
    SceneObject* dash = Inactive("Dash", {0, 0}, "Untagged", &hero->transform());
    auto* blade = dash->AddComponent<CircleCollider2D>();
    blade->SetIsTrigger(true);
    blade->SetRadius(0.3f);
    dash->AddComponent<Damage>()->Amount = 5;
    dash->AddComponent<DashDamage>();
    dash->SetActive(true);
    hero->GetComponent<Entity>()->Init();  // stamps the new child
    Health* monster = MakeHealth("Monster", Team::Monster, {1, 0});
    Step(2);
    // The collider was added enabled; outside a dash it has to be off, or the hero would hurt
    // whatever it touches.
    EXPECT_FALSE(blade->enabled());
    EXPECT_EQ(EntityManager::Get<DashDamage>(0), dash->GetComponent<DashDamage>());

    movement->DashStarted.Invoke(Vector3(2, 0, 0));
    EXPECT_FALSE(heroHealth->enabled());
    EXPECT_TRUE(blade->enabled());
    // The blade moves to half the dash vector, (2, 0, 0) / 2, which puts it on the monster at x =
    // 1.
    EXPECT_EQ(dash->transform().localPosition(), Vector3(1, 0, 0));
    // Bites at the hero's own position during the dash. The hero keeps its 10 because its Health
    // is switched off, while the blade takes the monster from 10 to 5.
    MakeDamage("Bite", Team::Monster, {0, 0}, 2);
    Step(2);
    EXPECT_EQ(monster->CurrentHealth(), 5);
    EXPECT_EQ(heroHealth->CurrentHealth(), 10);

    movement->DashEnded.Invoke();
    EXPECT_TRUE(heroHealth->enabled());
    EXPECT_FALSE(blade->enabled());
    EXPECT_EQ(dash->transform().localPosition(), Vector3::zero());
}

TEST_F(DamageTest, ImpactEffectsAtTheDefenderArePooledWithFiveKeptIdle) {
    SceneObject* effect = MakeTemplate(R"({"objects": [{"id": 1, "name": "SparkTemplate", "components": [
        {"type": "DamageImpactEffect", "id": 2, "fields": {"Location": "Defender"}}]}]})");
    ASSERT_NE(effect, nullptr);
    std::vector<Health*> monsters;
    // Six monsters from x = 0 to 0.5 lie within the burst's radius of 2, one more than the pool
    // keeps.
    for (int i = 0; i < 6; ++i) monsters.push_back(MakeHealth("Monster", Team::Monster, {0.1f * i, 0}));
    Damage* burst = MakeDamage("Burst", Team::Hero, {0, 0}, 1, 2.0f,
                               [effect](Damage& d) { d.ImpactEffectTemplate = effect; });
    Step(2);
    Transform* effects = ContainerManager::Get(ContainerType::VisualEffects);
    ASSERT_EQ(effects->childCount(), 6);
    // Effects are matched to monsters by index, so this relies on the container's children being
    // in the order the monsters were made.
    for (int i = 0; i < 6; ++i) {
        const SceneObject& e = effects->GetChild(i)->sceneObject();
        EXPECT_TRUE(e.activeSelf());
        EXPECT_EQ(e.transform().position(), monsters[static_cast<size_t>(i)]->transform().position());
    }
    Step(2);  // nothing plays: each is done, goes back, and one more than the pool keeps is destroyed
    ASSERT_EQ(effects->childCount(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(effects->GetChild(i)->sceneObject().activeSelf());
    // The idle effects live no longer than the damage that pooled them: destroying it empties the
    // container.
    Object::Destroy(&burst->sceneObject());
    Step();
    EXPECT_EQ(effects->childCount(), 0);
}

}  // namespace
