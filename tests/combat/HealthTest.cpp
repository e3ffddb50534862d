/*
 * Checks a health from set-up to death and revival: the events it raises, the layers it sits on,
 * which triggers hurt it and how often, and the sounds and log messages that go with a hit. Direct
 * tests call TakeDamage, Kill, Heal and the like and read the result at once. Contact tests place
 * damages over the health and step the scene, since those hits land only through physics. Settings
 * that matter at set-up are given in MakeHealth's callback. Layers tie the parts together: a
 * health on its team's layer is hurt by the one damage layer opposed to it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CombatFixture.h"
#include "combat/HeroHealth.h"
#include "core/scene/Layer.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "services/settings/GravikApplicationSettings.h"
#include "shared/EntityManager.h"
#include "shared/UIPopUpTextPool.h"
#include "towers/Build.h"

using namespace engine;
using namespace Gravik;

namespace {

// Every event of a health, in the order raised, as "<event> <value>".
struct EventLog {
    std::vector<std::string> lines;

    // The handlers keep a pointer to this log, so it must stay where it is for as long as the
    // health can raise events. The entity ID and the last argument of the two update events are
    // dropped; only the new value is written down.
    void Listen(Health& h) {
        h.HealthUpdated.Add([this](int32_t, int32_t current, int32_t) { Add("HealthUpdated", current); });
        h.ArmorUpdated.Add([this](int32_t, int32_t armor, int32_t) { Add("ArmorUpdated", armor); });
        h.DamageTaken.Add([this](int32_t, int32_t amount) { Add("DamageTaken", amount); });
        h.ArmorLost.Add([this](int32_t, int32_t amount) { Add("ArmorLost", amount); });
        h.Died.Add([this](int32_t) { lines.push_back("Died"); });
        h.Revived.Add([this](int32_t) { lines.push_back("Revived"); });
        h.Healed.Add([this] { lines.push_back("Healed"); });
    }
    void Add(const char* event, int32_t value) { lines.push_back(Format("{0} {1}", event, value)); }
};

using HealthTest = CombatTest;

// Each case starts from a maximum of 10 with the given health and armor. healTexts is the number
// of pop-up texts the action asks for.
TEST_F(HealthTest, HitsKillsHealsAndRevivalsRaiseTheirEventsInOrder) {
    struct Case {
        const char* what;
        int32_t health, armor;
        bool numHits;
        std::function<void(Health&)> act;
        std::vector<std::string> events;
        size_t healTexts;
    };
    const auto hit = [](int32_t n) { return [n](Health& h) { h.TakeDamage(n); }; };
    // In the first case armor 4 takes 4 of the 6 and the other 2 bring health from 10 to 8.
    // DamageTaken counts only what reached health, so it is 0 when armor took it all. Dying raises
    // HealthUpdated 0 once more before Died, so a hit of 10 on 7 reports -3 and then 0, and a kill
    // reports 0 twice.
    const Case cases[] = {
        {"armor takes the first part",
         10,
         4,
         false,
         hit(6),
         {"ArmorUpdated 0", "ArmorLost 4", "HealthUpdated 8", "DamageTaken 2"},
         0},
        {"armor takes it all",
         10,
         4,
         false,
         hit(3),
         {"ArmorUpdated 1", "ArmorLost 3", "HealthUpdated 10", "DamageTaken 0"},
         0},
        {"a hit of 0 on armor",
         10,
         4,
         false,
         hit(0),
         {"ArmorUpdated 4", "ArmorLost 0", "HealthUpdated 10", "DamageTaken 0"},
         0},
        {"counted hits bypass armor", 10, 4, true, hit(1), {"HealthUpdated 9", "DamageTaken 1"}, 0},
        {"a lethal hit may go below zero",
         7,
         0,
         false,
         hit(10),
         {"HealthUpdated -3", "DamageTaken 10", "HealthUpdated 0", "Died"},
         0},
        {"a negative hit heals", 3, 0, false, hit(-5), {"HealthUpdated 8", "Healed"}, 1},
        {"kill strips armor, even counting hits",
         7,
         2,
         true,
         [](Health& h) { h.Kill(); },
         {"ArmorUpdated 0", "ArmorLost 2", "HealthUpdated 0", "DamageTaken 7", "HealthUpdated 0", "Died"},
         0},
        {"a silent kill takes no damage",
         7,
         0,
         false,
         [](Health& h) { h.SilentKill(); },
         {"HealthUpdated 0", "HealthUpdated 0", "Died"},
         0},
        {"heal 0 fills up without a text",
         3,
         0,
         false,
         [](Health& h) { h.Heal(0); },
         {"HealthUpdated 10", "Healed"},
         0},
        {"heal stops at the maximum",
         9,
         0,
         false,
         [](Health& h) { h.Heal(3); },
         {"HealthUpdated 10", "Healed"},
         1},
        {"heal-to out of range fills up",
         3,
         0,
         false,
         [](Health& h) { h.HealTo(-1); },
         {"HealthUpdated 10", "Healed"},
         0},
        {"heal-to a value", 3, 0, false, [](Health& h) { h.HealTo(5); }, {"HealthUpdated 5", "Healed"}, 0},
        {"armor up 0 gives the maximum",
         10,
         0,
         false,
         [](Health& h) { h.ArmorUp(0); },
         {"ArmorUpdated 10"},
         0},
        {"armor up stops at the maximum",
         10,
         8,
         false,
         [](Health& h) { h.ArmorUp(5); },
         {"ArmorUpdated 10"},
         0},
        {"the dead ignore hits and kills",
         0,
         0,
         false,
         [](Health& h) {
             // A negative hit would heal the living, but on the dead it does nothing. Heal is the
             // way that works on them, as the next case shows.
             h.TakeDamage(-5);
             h.Kill();
         },
         {},
         0},
        // Revival relies on healing the dead.
        {"the dead can be healed",
         0,
         0,
         false,
         [](Health& h) { h.Heal(2); },
         {"HealthUpdated 2", "Healed"},
         1},
        {"revival fills up and raises Revived",
         0,
         0,
         false,
         [](Health& h) { h.Revive(); },
         {"HealthUpdated 10", "Healed", "Revived"},
         0},
    };
    for (const Case& c : cases) {
        Health* h = MakeHealth(c.what, Team::Monster, {0, 0}, 10, "Monster",
                               [&c](Health& health) { health.UseNumHits = c.numHits; });
        // Health and armor are set before the log listens, so the events of this preparation stay
        // out of the comparison.
        h->CurrentHealth(c.health);
        h->CurrentArmor(c.armor);
        EventLog log;
        log.Listen(*h);
        // The requests are shared by all healths, so they are emptied to count those of this case
        // alone.
        UIPopUpTextPool::ClearRequests();
        c.act(*h);
        EXPECT_EQ(log.lines, c.events) << c.what;
        EXPECT_EQ(UIPopUpTextPool::Requests().size(), c.healTexts) << c.what;
    }
}

TEST_F(HealthTest, DeathAndRevivalMoveTheHealthOffAndBackOntoItsTeamsLayer) {
    struct Case {
        Team team;
        int layer, damageLayer;
    };
    // A hero's health on layer 10 is hurt by layer 12 and a monster's on 13 by layer 9. A neutral
    // one sits on 28 and has -1, no damage layer at all.
    const Case cases[] = {{Team::Hero, 10, 12}, {Team::Monster, 13, 9}, {Team::None, 28, -1}};
    for (const Case& c : cases) {
        Health* h = MakeHealth("Entity", c.team, {0, 0});
        EXPECT_EQ(h->sceneObject().layer(), c.layer);
        EXPECT_EQ(h->DamageLayer(), c.damageLayer);
        // Death takes the health out of reach in two ways, by moving it to layer 0 and by
        // disabling its trigger, and revival has to undo both.
        h->Kill();
        EXPECT_EQ(h->sceneObject().layer(), 0);
        EXPECT_FALSE(h->Trigger()->enabled());
        h->Revive();
        EXPECT_EQ(h->sceneObject().layer(), c.layer);
        EXPECT_TRUE(h->Trigger()->enabled());
        EXPECT_TRUE(h->IsAlive());
    }
}

TEST_F(HealthTest, ATowersHealthInTheClassicEditionSitsOnTheDefaultLayer) {
    using Game = GravikApplicationSettings::Game;
    GravikApplicationSettings::Instance().GameMode = Game::GravikClassicTD;
    Health* tower = MakeHealth("Tower", Team::Hero, {0, 0}, 10, "Tower");
    Health* hero = MakeHealth("Hero", Team::Hero, {2, 0}, 10, "Player");
    // The layer is chosen when the health is set up: the first tower is still on layer 0 below,
    // though the mode has changed by then. Setting the mode back also matters because the settings
    // are one shared instance that outlives this test.
    GravikApplicationSettings::Instance().GameMode = Game::Gravik;
    Health* fullGameTower = MakeHealth("Tower", Team::Hero, {4, 0}, 10, "Tower");
    EXPECT_EQ(tower->sceneObject().layer(), 0);
    // Only its own layer differs; the layer that hurts it is the same as for any hero health.
    EXPECT_EQ(tower->DamageLayer(), 12);
    EXPECT_EQ(hero->sceneObject().layer(), 10);
    EXPECT_EQ(fullGameTower->sceneObject().layer(), 10);
}

TEST_F(HealthTest, MaximumHealthIsClampedAtSetUp) {
    struct Case {
        int32_t max;
        bool invincible;
        int32_t expected;
    };
    // The maximum is kept from 1 to 999999999: 0 and -4 become 1, and one billion loses 1. An
    // invincible health gets the top value whatever was asked, here instead of 5. Current health
    // starts at the clamped maximum.
    const Case cases[] = {
        {0, false, 1}, {-4, false, 1}, {1000000000, false, 999999999}, {5, true, 999999999}};
    for (const Case& c : cases) {
        Health* h = MakeHealth("Entity", Team::Monster, {0, 0}, c.max, "Monster",
                               [&c](Health& health) { health.isInvincible = c.invincible; });
        EXPECT_EQ(h->MaxHealth, c.expected) << c.max;
        EXPECT_EQ(h->CurrentHealth(), c.expected) << c.max;
    }
}

// Both damages overlap the monster but only the hero's 3 counts, giving 7; the bite would have
// made it 3. The crate has no opposing layer, so the same swing leaves it at 10.
TEST_F(HealthTest, TriggersOfTheOpposingDamageLayerHurtAndOthersDoNot) {
    Health* monster = MakeHealth("Monster", Team::Monster, {0, 0});
    Health* neutral = MakeHealth("Crate", Team::None, {5, 0}, 10, "Destructible");
    MakeDamage("HeroSwing", Team::Hero, {0, 0}, 3);
    MakeDamage("MonsterBite", Team::Monster, {0, 0}, 4);
    MakeDamage("HeroSwingAtCrate", Team::Hero, {5, 0}, 3);
    Step(2);
    EXPECT_EQ(monster->CurrentHealth(), 7);
    EXPECT_EQ(neutral->CurrentHealth(), 10);
}

TEST_F(HealthTest, ATriggerThatStaysIsCheckedAgainEveryFifthOfASecond) {
    Health* monster = MakeHealth("Monster", Team::Monster, {0, 0}, 1000);
    // Its victims are forgotten every frame: every check the health makes lands a hit.
    Damage* d = MakeDamage("Flames", Team::Hero, {0, 0}, 1);
    d->sceneObject().AddComponent<DamageOverTime>()->Delay = 0.001f;
    Step(2);                                   // the first physics step
    EXPECT_EQ(monster->CurrentHealth(), 999);  // on entry
    StepSeconds(1.0f);
    // Checks 0.2 s apart make about five in one second, and 4.5 plus or minus 1 accepts four or
    // five hits. The hit on entry is already taken off by counting from 999.
    EXPECT_NEAR(999 - monster->CurrentHealth(), 4.5, 1.0);
}

TEST_F(HealthTest, AfterAHitContactsAreIgnoredWhileInvulnerableButDirectHitsLand) {
    Health* hero = MakeHealth("Hero", Team::Hero, {0, 0}, 10, "Player",
                              [](Health& h) { h.InvulnerabilityDuration = 0.5f; });
    MakeDamage("Bite", Team::Monster, {0, 0}, 2);
    Step(2);
    EXPECT_EQ(hero->CurrentHealth(), 8);
    // Being disabled is how the health ignores contacts while invulnerable. TakeDamage doesn't
    // depend on it, so the direct hit below still takes 8 to 7.
    EXPECT_FALSE(hero->enabled());
    MakeDamage("SecondBite", Team::Monster, {0, 0}, 2);
    Step(3);
    EXPECT_EQ(hero->CurrentHealth(), 8);
    hero->TakeDamage(1);  // poison, say
    EXPECT_EQ(hero->CurrentHealth(), 7);
    // Contacts count again 0.5 s after the first bite. Both bites stay inside: at the first check
    // the one that has not hit yet does.
    StepSeconds(0.6f);
    // 7 - 2 = 5: just one of the two bites lands. The first already has the hero among its
    // victims.
    EXPECT_EQ(hero->CurrentHealth(), 5);
}

TEST_F(HealthTest, ADamageIsFoundForItsEntityElseInAParentWithAWarningElseAnError) {
    Health* monster = MakeHealth("Monster", Team::Monster, {0, 0}, 10);
    // A parent with a Damage but no entity stamp: its child's collider leads nowhere in the registry.
    SceneObject* parent = Inactive("Swing", {0, 0});
    parent->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    SceneObject* child = Make("Blade", &parent->transform());
    auto* blade = child->AddComponent<CircleCollider2D>();
    blade->SetIsTrigger(true);
    parent->AddComponent<Damage>()->Amount = 3;
    parent->SetActive(true);
    SceneObject* stray = Inactive("Stray", {0, 0});
    // Layer 9 is the one that hurts monsters, so the health expects a Damage here and finds none
    // on the object or above it.
    stray->SetLayer(9);
    stray->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    stray->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
    // The capture starts before the stray is switched on and before the first step, so messages
    // about either contact are caught.
    LogCapture log;
    stray->SetActive(true);
    Step(2);
    // Only the blade's 3 is taken off, through the Damage on its parent; the stray costs nothing.
    EXPECT_EQ(monster->CurrentHealth(), 7);
    EXPECT_TRUE(log.Contains(LogType::Warning,
                             "Damage found in parent. Consider adding Entity component to parent."));
    EXPECT_TRUE(log.Contains(LogType::Error, "Damage not found when expected."));
}

TEST_F(HealthTest, AHitPlaysTheVictimsSoundGroupAtItsPlace) {
    Health* monster = MakeHealth("Monster", Team::Monster, {3, 1}, 10, "Monster",
                                 [](Health& h) { h.takeDamageSound = "EnemyCommonHit"; });
    monster->TakeDamage(1);
    const std::vector<SoundInstance*> playing = SoundLibrary::PlayingInstances("EnemyCommonHit");
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(playing[0]->transform().position(), Vector3(3, 1, 0));
    monster->Kill();
    // No time passes after the first hit, so its sound is still playing and the count of 1 is that
    // one.
    EXPECT_EQ(SoundLibrary::PlayingInstances("EnemyCommonHit").size(), 1u);  // a kill plays nothing
}

TEST_F(HealthTest, AnEntityThatStartsDeadDiesSilentlyAtTheEndOfItsFirstFrame) {
    EventLog log;
    // StartDead and the listener both go in through the callback, so that nothing raised during
    // set-up is missed; the clear below then leaves only what the first frame raises.
    Health* h = MakeHealth("Corpse", Team::Monster, {0, 0}, 10, "Monster", [&log](Health& health) {
        health.StartDead(true);
        log.Listen(health);
    });
    log.lines.clear();
    Step();
    EXPECT_TRUE(h->IsDead());
    // The same three lines as a silent kill: no DamageTaken, since nothing hit it.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"HealthUpdated 0", "HealthUpdated 0", "Died"}));
}

TEST_F(HealthTest, TheHeroSetsItsScenesMaximumAndHealsToFull) {
    SceneObject* hero = Inactive("Hero", {0, 0}, "Player");
    hero->AddComponent<Entity>();
    hero->AddComponent<Build>();
    hero->AddComponent<HeroHealth>();
    hero->AddComponent<SetHeroHealth>()->Health = 40;
    hero->SetActive(true);
    Step();
    // The hero's component is a HeroHealth but is looked up as a plain Health, the way other code
    // finds any entity's health.
    const auto* health = EntityManager::Get<Health>(*hero);
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->MaxHealth, 40);
    // Raising the maximum alone would leave the current health behind, so both are checked to be
    // 40.
    EXPECT_EQ(health->CurrentHealth(), 40);
}

}  // namespace
