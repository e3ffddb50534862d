/*
 * Tests the combat rules, which may change, block or take over a hit before it reaches a target's
 * health. A CombatRuleManager turns a list of names into the shared list of rules, and
 * TryDealDamage then asks them in order until one decides. Most tests install rules with Manager
 * and measure the health lost through Dealt. The list is static, so what a test sees depends on
 * the manager activated last.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CombatFixture.h"
#include "combat/CombatRuleManager.h"
#include "combat/CombatRules.h"
#include "combat/StatusEffects.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "shared/EntityManager.h"
#include "shared/UIPopUpTextPool.h"
#include "towers/Projectile.h"

using namespace engine;
using namespace Gravik;

namespace {

std::vector<std::string> AllRuleNames() {
    std::vector<std::string> names;
    for (std::string_view n : CombatRules::Names()) names.emplace_back(n);
    return names;
}

class CombatRulesTest : public CombatTest {
protected:
    // The object is inactive while the names are filled in, because the manager reads them when it
    // wakes. It replaces the rules of any manager before it.
    CombatRuleManager* Manager(const std::vector<std::string>& names,
                               const std::string& objectName = "Rules") {
        SceneObject* o = Make(objectName);
        o->SetActive(false);
        auto* manager = o->AddComponent<CombatRuleManager>();
        manager->TypeNames = names;
        o->SetActive(true);
        Step();
        return manager;
    }

    // The large default health lets a turret take 4000 without dying, so the loss can be read off
    // in full.
    Health* Target(DefenseTypes defense, int maxHealth = 10000) {
        // Targets and hits share one counter, which keeps names unique and places apart: number 3
        // as a target stands at (0, 30), as a hit at (103, -50).
        const int n = made++;
        return MakeHealth("Target" + std::to_string(n), Team::Monster, {0, 10.0f * n}, maxHealth, "Monster",
                          [defense](Health& h) { h.DefenseTypes = defense; });
    }

    // A trigger far from everything, so that only the direct hit reaches the target.
    Damage* Hit(int attack, int amount) {
        const int n = made++;
        // The flags come in as an int so that a test can join several with |; they are cast back
        // here.
        return MakeDamage("Hit" + std::to_string(n), Team::Hero, {100.0f + n, -50}, amount, 0.1f,
                          [attack](Damage& d) { d.AttackTypes = static_cast<AttackTypes>(attack); });
    }

    // What one hit takes off the target.
    int Dealt(int attack, DefenseTypes defense, int amount) {
        // A new target and a new hit for each call, so that earlier damage or state cannot affect
        // the next measurement.
        Health* target = Target(defense);
        const int before = target->CurrentHealth();
        Hit(attack, amount)->TryDealDamage(*target, 1.0f);
        return before - target->CurrentHealth();
    }

    int made = 0;
};

constexpr int A(AttackTypes a) {
    return static_cast<int>(a);
}

TEST_F(CombatRulesTest, WithoutRulesEveryHitApplies) {
    EXPECT_EQ(Dealt(A(AttackTypes::DontHurtHero), DefenseTypes::Hero, 4), 4);
    Manager({});
    // A manager with an empty list must behave like having no manager.
    EXPECT_EQ(Dealt(A(AttackTypes::DontHurtHero), DefenseTypes::Hero, 4), 4);
}

TEST_F(CombatRulesTest, EachRuleDecidesTheHitsItMatches) {
    Manager(AllRuleNames());
    const auto D = [](std::initializer_list<DefenseTypes> flags) {
        int v = 0;
        for (DefenseTypes f : flags) v |= static_cast<int>(f);
        return static_cast<DefenseTypes>(v);
    };
    struct Case {
        const char* what;
        int attack;
        DefenseTypes defense;
        int expected;
    };
    // Each hit starts at 4, and expected is the health lost: 4000 is a thousandfold, 2 is half, 0
    // is spared or blocked. Where two rules match, the first decides: the shielded target with
    // arrow protection loses 0, not 2. The row with MajorCrit stays predictable because the hero
    // is spared before a critical can be rolled.
    const Case cases[] = {
        {"no rule matches", A(AttackTypes::Default), DefenseTypes::Default, 4},
        {"a Default target only meets rules for All", A(AttackTypes::Arrow), DefenseTypes::Default, 4},
        {"the hero is spared, crit or not", A(AttackTypes::DontHurtHero) | A(AttackTypes::MajorCrit),
         DefenseTypes::Hero, 0},
        {"turret destroyer", A(AttackTypes::TurretDestroyer), DefenseTypes::Turret, 4000},
        {"flyers ignore floor traps", A(AttackTypes::FloorTrap), DefenseTypes::Flying, 0},
        {"a crystal without pickaxe", A(AttackTypes::Arrow), DefenseTypes::Crystal, 0},
        {"a crystal under the pickaxe", A(AttackTypes::Pickaxe), DefenseTypes::Crystal, 4},
        {"a shield blocks the arrow before protection halves it", A(AttackTypes::Arrow),
         D({DefenseTypes::Shielded, DefenseTypes::ArrowProtection}), 0},
        {"a shield blocks the harpoon", A(AttackTypes::Harpoon), DefenseTypes::Shielded, 0},
        {"a shield turns the chakram", A(AttackTypes::Chakram), DefenseTypes::Shielded, 0},
        {"a zap without status effects", A(AttackTypes::Electricity), DefenseTypes::Default, 4},
        {"arrow protection halves", A(AttackTypes::Arrow), DefenseTypes::ArrowProtection, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(Dealt(c.attack, c.defense, 4), c.expected) << c.what;
}

// A monster just freed from a stun cannot be zapped again until its immunity wears off.
TEST_F(CombatRulesTest, AZapPassesOverAMonsterImmuneToBeingStunned) {
    Manager(AllRuleNames());
    Health* target = Target(DefenseTypes::Default);
    auto* status = target->sceneObject().AddComponent<StatusEffects>();
    Step();
    ASSERT_TRUE(status->AddEffect(EffectType::Stunned, 7, nullptr));
    // Removing the stun is what starts the immunity, here with 1.0f. The zap right after it must
    // do nothing, and the 1.2 s below outlast it.
    ASSERT_TRUE(status->RemoveEffect(EffectType::Stunned, 7, 1.0f));
    const int before = target->CurrentHealth();
    Hit(A(AttackTypes::Electricity), 4)->TryDealDamage(*target, 1.0f);
    EXPECT_EQ(target->CurrentHealth(), before);
    StepSeconds(1.2f);
    Hit(A(AttackTypes::Electricity), 4)->TryDealDamage(*target, 1.0f);
    EXPECT_EQ(target->CurrentHealth(), before - 4);
}

TEST_F(CombatRulesTest, ARuleThatAppliesTheHitItselfAppliesItOnce) {
    Manager(AllRuleNames());
    Health* turret = Target(DefenseTypes::Turret);
    Damage* hit = Hit(A(AttackTypes::TurretDestroyer), 3);
    int dealt = 0;
    hit->DamageDealt.Add([&dealt](int32_t) { ++dealt; });
    hit->TryDealDamage(*turret, 1.0f);
    // 3 becomes 3000. If the ordinary hit were applied on top, the health would be 6997 and the
    // event would count two.
    EXPECT_EQ(turret->CurrentHealth(), 10000 - 3000);
    EXPECT_EQ(dealt, 1);
}

TEST_F(CombatRulesTest, CriticalsMultiplyAtTheirChanceAndSayCrit) {
    Manager(AllRuleNames());
    // A fixed seed makes the rolls repeat from run to run, so the measured rate does not vary by
    // chance.
    Random::InitState(7);
    struct Case {
        AttackTypes flag;
        float chance;
    };
    for (const Case& c : {Case{AttackTypes::MajorCrit, 0.3f}, Case{AttackTypes::MinorCrit, 0.15f}}) {
        // Cleared for each flag, or the texts of the first round would be counted in the second.
        UIPopUpTextPool::ClearRequests();
        constexpr int kHits = 400;
        int crits = 0;
        for (int i = 0; i < kHits; ++i) {
            const int dealt = Dealt(A(c.flag), DefenseTypes::Default, 4);
            ASSERT_TRUE(dealt == 4 || dealt == 6) << dealt;
            if (dealt == 6) ++crits;
        }
        // A critical turns 4 into 6. Over 400 hits the tolerance of 0.06 accepts roughly 96 to 144
        // criticals at a chance of 0.3, and 36 to 84 at 0.15.
        EXPECT_NEAR(static_cast<float>(crits) / kHits, c.chance, 0.06f);
        int texts = 0;
        for (const UIPopUpTextPool::Request& r : UIPopUpTextPool::Requests()) texts += r.Text == "Crit!";
        // The pool keeps at most kKept requests, so with more criticals than that the older texts
        // are gone and the count is capped.
        EXPECT_EQ(texts, std::min<int>(crits, UIPopUpTextPool::kKept));
    }
}

TEST_F(CombatRulesTest, RulesAreAskedByPriorityAndEqualPrioritiesInTheSceneOrder) {
    // Both rules match an arrow with a minor crit on an arrow-protected target; the first decides.
    const int attack = A(AttackTypes::Arrow) | A(AttackTypes::MinorCrit);
    // With the critical rule listed first a hit deals 4 or 6 and is never halved, so that rule
    // decides even when its roll fails. In the opposite order below, each hit deals 2.
    Manager({"MinorCritChanceRule", "ProjectileResistanceRule", "DontHurtHeroRule"});
    ASSERT_EQ(CombatRuleManager::Rules().size(), 3u);
    EXPECT_EQ(CombatRuleManager::Rules()[0]->Priority(), 1000);
    for (int i = 0; i < 20; ++i) EXPECT_GE(Dealt(attack, DefenseTypes::ArrowProtection, 4), 4);

    // The old manager goes at once, before the new one wakes, so that its removal cannot disturb
    // the list the new one sets up.
    Object::DestroyImmediate(SceneObject::Find("Rules"));
    Manager({"ProjectileResistanceRule", "MinorCritChanceRule"}, "LaterRules");
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Dealt(attack, DefenseTypes::ArrowProtection, 4), 2);
}

TEST_F(CombatRulesTest, EachManagerReplacesTheRulesAndSkipsUnknownNames) {
    Manager({"DontHurtHeroRule"});
    EXPECT_EQ(Dealt(A(AttackTypes::DontHurtHero), DefenseTypes::Hero, 4), 0);
    // The next level's manager, after the first went with its scene.
    Object::DestroyImmediate(SceneObject::Find("Rules"));
    LogCapture log;
    Manager({"ProjectileResistanceRule", "NoSuchRule"}, "NextLevelRules");
    // An unknown name costs a warning and nothing more: the valid name next to it is still
    // installed, which leaves one rule. The hero now takes the 4 because the first manager's rule
    // is gone.
    EXPECT_TRUE(log.Contains(LogType::Warning, "no combat rule named 'NoSuchRule'"));
    EXPECT_EQ(CombatRuleManager::Rules().size(), 1u);
    EXPECT_EQ(Dealt(A(AttackTypes::DontHurtHero), DefenseTypes::Hero, 4), 4);
}

TEST_F(CombatRulesTest, ABlockedArrowArcsOffSpinningAndFadingAndIsThenShutDown) {
    Manager(AllRuleNames());
    Health* guard = Target(DefenseTypes::Shielded);
    guard->transform().SetPosition({0, 0, 0});
    // Built inactive so that collider, damage and flight are set before they wake.
    SceneObject* arrow = Inactive("Arrow", {-0.2f, 0});
    arrow->AddComponent<Entity>();
    arrow->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
    Damage* hit = arrow->AddComponent<Damage>();
    hit->Amount = 4;
    hit->AttackTypes = AttackTypes::Arrow;
    auto* flight = arrow->AddComponent<Projectile>();
    flight->TravelSpeed = 2.0f;
    Make("Sprite", &arrow->transform())->AddComponent<SpriteRenderer>();
    arrow->SetActive(true);
    // The arrow is freed at the end of the test. The handle shows when that happens, and the id is
    // taken now because the tweens are still looked up by it afterwards.
    const Handle<SceneObject> held(arrow);
    const int32_t arrowId = EntityManager::GetID(*arrow);
    UIPopUpTextPool::ClearRequests();

    hit->TryDealDamage(*guard, 1.0f);
    EXPECT_EQ(guard->CurrentHealth(), 10000);
    ASSERT_FALSE(UIPopUpTextPool::Requests().empty());
    EXPECT_EQ(UIPopUpTextPool::Requests().back().Text, "Block!");
    // The flight stops within the blocked hit itself, leaving the movement to the tweens.
    EXPECT_FALSE(flight->enabled());

    const float startY = arrow->transform().position().y;
    // Checked at three moments after the block: at 0.45 s the arrow has risen by at least 0.8, at
    // 0.75 s it is mostly faded and shrunk, and at 0.95 s it is gone. Changing the length of the
    // effect means changing these waits too.
    StepSeconds(0.45f);
    EXPECT_GE(arrow->transform().position().y - startY, 0.8f);
    EXPECT_TRUE(Tweens::IsTweening(arrowId));
    StepSeconds(0.3f);
    // The renderer sits on a child object, so the fade has to reach below the arrow's root.
    EXPECT_LT(arrow->GetComponentInChildren<SpriteRenderer>()->color.a, 0.3f);
    EXPECT_LT(arrow->transform().localScale().x, 0.6f);
    StepSeconds(0.2f);
    EXPECT_FALSE(held);
    // No tween may be left under the id once the object is freed, as it would act on something
    // that no longer exists.
    EXPECT_FALSE(Tweens::IsTweening(arrowId));
}

}  // namespace
