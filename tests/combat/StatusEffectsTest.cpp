/*
 * Puts status effects on test monsters and checks what they change, how long they last and what is
 * left behind. Monster builds a victim with every component a stun touches, and Caster builds a
 * hero-side damage source carrying one effect component. In the damage tests OnDamageDealt is
 * called directly with the victim's id, so no collision is needed. Time then moves only through
 * Step and StepSeconds, and the results are read from the victim's StatusEffects, its agents, its
 * tree variables or its health.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AIFixture.h"
#include "combat/KnockbackEffect.h"
#include "combat/PoisonEffect.h"
#include "combat/SlowEffect.h"
#include "combat/StatusEffects.h"
#include "shared/EffectsStats.h"
#include "shared/EntityManager.h"

using namespace engine;
using namespace Gravik;

namespace {

// The single Wait lasts far longer than the tests step the clock, so the tree does not finish by
// itself and IsPaused reflects the stun alone. Speed is declared here because the effects change
// it as a tree variable.
constexpr const char* kTree = R"({"variables": [{"name": "Speed", "type": "Float"}],
    "root": {"type": "Wait", "duration": 100}})";

class StatusEffectsTest : public AITest {
protected:
    // A monster of speed 4 with a tree, AI variables, a path agent and an avoidance agent.
    SceneObject* Monster(Vector2 at = {0, 0}) {
        SceneObject* o = Character("Slime", Team::Monster, at, kTree, [](AIVariables& v) {
            v.vars.Floats = {{"Speed", 4.0f}, {"HalfSpeed", 2.0f}};
        });
        o->AddComponent<StatusEffects>();
        // The agent starts at the same 4 as the Speed variable, so a slow of one half has to show
        // as 2 in both places.
        o->AddComponent<PathAgent>()->maxSpeed = 4.0f;
        // Any non-zero layer would do: the stun test expects it to drop to 0 and then come back as
        // exactly this value.
        o->AddComponent<AvoidanceAgent>()->layer = 16;
        return o;
    }
    // Returns the effect component rather than its object, so that a test can set Amount and
    // Duration before the first hit. The default place is left of a victim at the origin, which
    // makes a knockback push towards positive x.
    template <typename T>
    T* Caster(Vector2 at = {-1, 0}) {
        return MakeDamage("Caster", Team::Hero, at, 1)->sceneObject().template AddComponent<T>();
    }
    static int32_t Id(const SceneObject* o) { return EntityManager::GetID(*o); }
    // Reads the PathAgent, so it may be asked only of objects made by Monster. A victim without
    // agents has to be checked with HasEffect instead.
    static bool Stunned(SceneObject* o) { return !o->GetComponent<PathAgent>()->canMove; }
};

// Off, active, immune and off again, with the caster's ownership and the events each change raises.
TEST_F(StatusEffectsTest, AnEffectIsAddedOnceRemovedByItsCasterAndImmuneForAWhile) {
    SceneObject* m = Monster();
    auto* s = m->GetComponent<StatusEffects>();
    int removed = 0;
    // Counts events of any effect type. The count is compared once, after the removal by any
    // caster and the RemoveAllEffects that follows it.
    s->EffectRemoved.Add([&](int32_t, IStatusEffect*) { ++removed; });
    ProxyEffect slow(EffectType::Slow);
    EXPECT_TRUE(s->AddEffect(EffectType::Slow, 7, &slow));
    EXPECT_FALSE(s->AddEffect(EffectType::Slow, 8, &slow)) << "effects never stack";
    EXPECT_FALSE(s->RemoveEffect(EffectType::Slow, 8, 0)) << "only its caster removes it";
    // The effect was added by caster 7, and anyCaster matches it where caster 8 did not. The last
    // argument is the immunity that follows, one second here, and no time is stepped before the
    // next checks.
    EXPECT_TRUE(s->RemoveEffect(EffectType::Slow, StatusEffects::anyCaster, 1.0f));
    EXPECT_TRUE(s->IsCurrentlyImmuneTo(EffectType::Slow));
    EXPECT_FALSE(s->ForceRemoveEffect(EffectType::Slow, 1.0f)) << "already being removed";
    s->RemoveAllEffects();
    EXPECT_EQ(removed, 2) << "ending an immunity by a removal is heard again";
    EXPECT_FALSE(s->HasEffect(EffectType::Slow));
    // An effect may be recorded without an effect object, so null is accepted here.
    s->AddEffect(EffectType::Poison, 7, nullptr);
    StepSeconds(0.1f);
    s->RemoveEffect(EffectType::Poison, 7, 0.5f);
    // Removed after 0.1 s with 0.5 s of immunity, the poison should be gone at 0.6 s; the clock
    // now stands at 0.7 s.
    StepSeconds(0.6f);
    EXPECT_FALSE(s->HasEffect(EffectType::Poison)) << "the immunity runs out";
}

// A stun holds the monster, pauses its tree and leaves its avoidance layer; it ends after its
// duration with a second of immunity to slows and stuns.
TEST_F(StatusEffectsTest, AStunHoldsTheMonsterThenLeavesItImmuneForASecond) {
    SceneObject* m = Monster();
    auto* stun = Caster<SlowEffect>();
    // An Amount of 1 takes the whole speed, and that turns a slow into a stun. The same component
    // with 0.5 is used as a plain slow further down.
    stun->Amount = 1.0f;
    stun->Duration = 0.5f;
    // The scene is stepped between building the caster and dealing damage, here and in the other
    // tests that deal damage.
    Step();
    stun->OnDamageDealt(Id(m));
    auto* vars = m->GetComponent<AIVariables>();
    EXPECT_TRUE(Stunned(m));
    EXPECT_TRUE(m->GetComponent<AvoidanceAgent>()->locked);
    EXPECT_EQ(m->GetComponent<AvoidanceAgent>()->layer, 0u);
    EXPECT_TRUE(m->GetComponent<BehaviorTree>()->IsPaused());
    EXPECT_FLOAT_EQ(vars->GetFloat("Speed"), 0.0f);
    // The stun ends at 0.5 s, so about 0.1 s of the following second of immunity has passed when
    // the slow is tried.
    StepSeconds(0.6f);
    EXPECT_FALSE(Stunned(m));
    EXPECT_FLOAT_EQ(vars->GetFloat("Speed"), 4.0f);
    EXPECT_EQ(m->GetComponent<AvoidanceAgent>()->layer, 16u);
    EXPECT_FALSE(m->GetComponent<BehaviorTree>()->IsPaused());
    auto* slow = Caster<SlowEffect>({1, 0});
    slow->Amount = 0.5f;
    Step();
    slow->OnDamageDealt(Id(m));
    EXPECT_FLOAT_EQ(vars->GetFloat("Speed"), 4.0f) << "immune to slows after a stun";
    // This carries the clock past 1.5 s, where the immunity ends, so the same hit now works: 4 *
    // (1 - 0.5) = 2.
    StepSeconds(1.0f);
    slow->OnDamageDealt(Id(m));
    EXPECT_FLOAT_EQ(vars->GetFloat("Speed"), 2.0f);
    EXPECT_FLOAT_EQ(m->GetComponent<PathAgent>()->maxSpeed, 2.0f);
}

// Amounts and durations weakened to nothing by resistance do nothing.
TEST_F(StatusEffectsTest, FullResistanceLeavesASlowOrAStunWithoutEffect) {
    SceneObject* m = Monster();
    // A resistance of 1 cancels its effect entirely. The two zeroes leave the other effects at
    // full strength.
    m->GetComponent<StatusEffects>()->Resistance = {1.0f, 1.0f, 0.0f, 0.0f};
    auto* slow = Caster<SlowEffect>();
    auto* stun = Caster<SlowEffect>({1, 0});
    stun->Amount = 1.0f;
    Step();
    slow->OnDamageDealt(Id(m));
    stun->OnDamageDealt(Id(m));
    // Zero means that nothing was recorded at all, so a cancelled effect does not occupy its slot
    // either.
    EXPECT_EQ(m->GetComponent<StatusEffects>()->effects(), 0);
}

// The caster may go while its victim is still held: the victim's own StatusEffects ends the stun on
// time, and another effect ending in between (a poison) leaves the stun as it is.
TEST_F(StatusEffectsTest, AStunOutlivesItsCasterAndOnlyAStunOrSlowRemovalEndsIt) {
    SceneObject* m = Monster();
    auto* stun = Caster<SlowEffect>();
    stun->Amount = 1.0f;
    stun->Duration = 1.0f;
    Step();
    stun->OnDamageDealt(Id(m));
    // The stun still has almost its whole second to run when its caster goes, so its end cannot
    // depend on the caster being updated.
    Object::Destroy(&stun->sceneObject());
    Step();
    auto* s = m->GetComponent<StatusEffects>();
    s->AddEffect(EffectType::Poison, 3, nullptr);
    // Zero seconds of immunity end the poison at once, and its removal is announced while the stun
    // is still active.
    s->ForceRemoveEffect(EffectType::Poison, 0.0f);
    EXPECT_TRUE(Stunned(m)) << "a poison ending does not wake a stunned monster";
    StepSeconds(1.1f);
    EXPECT_FALSE(Stunned(m));
}

// The crate has health and StatusEffects but no tree, AI variables or agents, so the stun has
// nothing to hold or pause and must still be recorded and ended.
TEST_F(StatusEffectsTest, AVictimWithoutTreeOrAgentsIsStillStunnedAndRecorded) {
    Health* plain = MakeHealth("Crate", Team::Monster, {0, 0});
    plain->sceneObject().AddComponent<StatusEffects>();
    auto* stun = Caster<SlowEffect>();
    stun->Amount = 1.0f;
    stun->Duration = 0.2f;
    Step();
    stun->OnDamageDealt(Id(&plain->sceneObject()));
    EXPECT_TRUE(plain->GetComponent<StatusEffects>()->HasEffect(EffectType::Stunned));
    // Covers the 0.2 s of stun and the second of immunity after it, 1.2 s together.
    StepSeconds(1.5f);
    EXPECT_FALSE(plain->GetComponent<StatusEffects>()->HasEffect(EffectType::Stunned));
}

TEST_F(StatusEffectsTest, PoisonTicksFiveTimesUnlessResistedWhole) {
    Health* victim = MakeHealth("Victim", Team::Monster, {0, 0}, 20);
    victim->sceneObject().AddComponent<StatusEffects>();
    SceneObject* m = &victim->sceneObject();
    Health* resistant = MakeHealth("Resistant", Team::Monster, {5, 0}, 20);
    resistant->sceneObject().AddComponent<StatusEffects>()->Resistance.Poison = 1.0f;
    auto* poison = Caster<PoisonEffect>();
    Step();
    poison->OnDamageDealt(Id(m));
    poison->OnDamageDealt(Id(&resistant->sceneObject()));
    // If this hit stacked or restarted the poison, the victim would lose more than five ticks or
    // still be poisoned at the end.
    poison->OnDamageDealt(Id(m));  // already poisoned: nothing more
    StepSeconds(5.0f);
    EXPECT_EQ(m->GetComponent<Health>()->CurrentHealth(), 20 - 5 * PoisonEffect::poisonDamage);
    EXPECT_FALSE(m->GetComponent<StatusEffects>()->HasEffect(EffectType::Poison));
    EXPECT_EQ(resistant->CurrentHealth(), 20);
}

// Thrown straight away from the caster by its amount; against a wall, no throw and no effect.
TEST_F(StatusEffectsTest, AKnockbackThrowsTheVictimAwayUnlessAWallIsInTheWay) {
    SceneObject* m = Monster({0, 0});
    SceneObject* walled = Monster({0, 10});
    Wall({0.6f, 10}, {0.4f, 4});  // touching the victim's edge
    // Both casters stand one unit left of their victims, so both throws go towards positive x, and
    // for the second victim that is where the wall stands.
    auto* knock = Caster<KnockbackEffect>({-1, 0});
    auto* other = Caster<KnockbackEffect>({-1, 10});
    knock->Amount = 2.0f;
    Step(2);
    knock->OnDamageDealt(Id(m));
    other->OnDamageDealt(Id(walled));
    EXPECT_TRUE(m->GetComponent<StatusEffects>()->HasEffect(EffectType::Knockback));
    EXPECT_FALSE(walled->GetComponent<StatusEffects>()->HasEffect(EffectType::Knockback));
    StepSeconds(0.5f);
    // Starting at x = 0, a throw of 2 ends at x = 2. The tolerance allows for movement made in
    // steps.
    EXPECT_NEAR(m->transform().position().x, 2.0f, 0.05f);
    EXPECT_FALSE(m->GetComponent<StatusEffects>()->HasEffect(EffectType::Knockback));
}

// The stats given are 0.3 for the slow's amount and 0 for its duration, against a start of 0.5 and
// 2. Set without zeroes gives 0.3 and keeps 2; Add gives 0.5 + 0.3 = 0.8 and 2 + 0 = 2; Mult gives
// 0.5 * 0.3 = 0.15 and 2 * 0 = 0, unless zeroes are ignored, which keeps the 2.
TEST_F(StatusEffectsTest, EffectStatsSetAddOrMultiplyAndCanLeaveZeroesOut) {
    struct Case {
        EffectsStats::ModificationType mode;
        bool ignoreZero;
        float amount, duration;
    };
    for (const Case& c : std::vector<Case>{{EffectsStats::ModificationType::Set, true, 0.3f, 2.0f},
                                           {EffectsStats::ModificationType::Add, false, 0.8f, 2.0f},
                                           {EffectsStats::ModificationType::Mult, false, 0.15f, 0.0f},
                                           {EffectsStats::ModificationType::Mult, true, 0.15f, 2.0f}}) {
        // A new caster for each case, because InitializeEffects changes the component in place and
        // a second mode would start from the first one's result.
        auto* slow = Caster<SlowEffect>();
        slow->Amount = 0.5f;
        slow->Duration = 2.0f;
        EffectsStats::InitializeEffects(slow->sceneObject(), {0.0f, 0.3f, 0.0f}, c.mode, c.ignoreZero);
        EXPECT_FLOAT_EQ(slow->Amount, c.amount);
        EXPECT_FLOAT_EQ(slow->Duration, c.duration);
    }
}

}  // namespace
