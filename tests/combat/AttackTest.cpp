/*
 * These tests check which target an Attack picks from the candidates inside its detection circle,
 * and which direction it raises through Attacked. A test places candidates, builds an attacker
 * with MakeAttacker, advances simulated time and then reads the recorded events. The listener
 * added there turns each event into a direction and a target name, so the two lists grow together.
 * Choices come at activation and then about every 0.2 s, so waits of 0.25 s cover at least one
 * choice made after the physics has reported who is in range.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CombatFixture.h"
#include "combat/Attack.h"
#include "engine/base/Log.h"
#include "engine/scene/Transform.h"
#include "fx/LookAt2D.h"
#include "shared/EntityManager.h"
#include "towers/FireProjectile.h"

using namespace engine;
using namespace Gravik;

namespace {

class AttackTest : public CombatTest {
protected:
    // What one attacker raised. The listener holds a raw pointer to this record, so the record
    // must not move or go away while events can still arrive.
    struct Attacker {
        Attack* attack;
        std::vector<Vector2> attacked;
        std::vector<std::string> chosen;  // the name of each choice's target, "-" for a cancel
    };

    // A static attacker of the hero's side: its root (with a look-at) and a ring child with the
    // Attack and its detection circle.
    template <typename Setup = void (*)(Attack&)>
    Attacker* MakeAttacker(
        const std::string& name, Vector2 at, const std::string& tag = "Tower", bool ranged = false,
        Setup setup = [](Attack&) {}) {
        // The root starts inactive so that setup can change the Attack's options before it wakes.
        // Activating first would let the choice made at once run with default settings.
        SceneObject* root = Inactive(name, at, tag);
        root->AddComponent<Entity>();
        root->AddComponent<LookAt2D>()->Instant = true;
        if (ranged) root->AddComponent<FireProjectile>();
        SceneObject* ring = Make("Range", &root->transform());
        auto* circle = ring->AddComponent<CircleCollider2D>();
        // With a radius of 6, the candidates placed up to 4 units away in the priority table are
        // well inside, while neighbouring cases 100 units apart stay out.
        circle->SetIsTrigger(true);
        circle->SetRadius(6.0f);
        auto* attack = ring->AddComponent<Attack>();
        setup(*attack);
        root->SetActive(true);
        // Each record has its own allocation because the vector may reallocate when a second
        // attacker is added. Pointers to the records themselves stay valid, which the listener
        // relies on.
        attackers.push_back(std::make_unique<Attacker>());
        Attacker* a = attackers.back().get();
        a->attack = attack;
        attack->Attacked.Add([a](Vector2 direction) {
            a->attacked.push_back(direction);
            Transform* target = a->attack->TargetTransform();
            // A zero direction counts as a cancel whatever the target is, and the null check keeps
            // name() from being reached without a target.
            a->chosen.push_back(direction == Vector2::zero() || !target ? "-" : target->sceneObject().name());
        });
        return a;
    }

    // A candidate: tag "Monster", "Boss", "Destructible"...; a ranged one carries a launcher.
    Health* Candidate(const std::string& name, const std::string& tag, Vector2 at, bool ranged = false) {
        Health* h = MakeHealth(name, Team::Monster, at, 10, tag);
        if (ranged) h->sceneObject().AddComponent<FireProjectile>();
        return h;
    }

    std::vector<std::unique_ptr<Attacker>> attackers;
    LogCapture quiet;  // launchers without a projectile say so
};

TEST_F(AttackTest, TheChoiceFollowsThePriorityKindBossRangeSightAndDistanceOrder) {
    struct Pick {
        const char* name;
        const char* tag;
        Vector2 at;
        bool ranged;
    };
    struct Case {
        const char* what;
        bool rangedAttacker, prioritizeMelee, lineOfSight;
        std::vector<Pick> candidates;  // in the order they come into range
        const char* expected;
    };
    // Distances are often set against the rule under test. In the first row the Crate is at 1 and
    // the Monster at 4, so distance alone would give the Crate. In the melee-first row the Archer
    // at 4 keeps its place although Melee is at 1. In the tie both stand 3 units away, so a
    // comparison that also swapped on equality would give Second.
    const Case cases[] = {
        {"a priority target before a nearer destructible",
         true,
         false,
         false,
         {{"Monster", "Monster", {4, 0}, false}, {"Crate", "Destructible", {1, 0}, false}},
         "Monster"},
        {"a non-boss before a nearer boss",
         true,
         false,
         false,
         {{"Boss", "Boss", {1, 0}, false}, {"Monster", "Monster", {4, 0}, false}},
         "Monster"},
        {"a melee attacker takes the last that passed",
         false,
         false,
         false,
         {{"Near", "Monster", {1, 0}, false}, {"Far", "Monster", {4, 0}, false}},
         "Far"},
        {"a ranged attacker prefers ranged targets",
         true,
         false,
         false,
         {{"Melee", "Monster", {1, 0}, false}, {"Archer", "Monster", {4, 0}, true}},
         "Archer"},
        {"unless it prioritizes melee: rangedness never swaps",
         true,
         true,
         false,
         {{"Archer", "Monster", {4, 0}, true}, {"Melee", "Monster", {1, 0}, false}},
         "Archer"},
        {"the nearer of the same kind",
         true,
         false,
         false,
         {{"Far", "Monster", {4, 0}, false}, {"Near", "Monster", {1, 0}, false}},
         "Near"},
        {"on equal distances the earlier",
         true,
         false,
         false,
         {{"First", "Monster", {0, 3}, false}, {"Second", "Monster", {0, -3}, false}},
         "First"},
        {"the fully visible before a nearer half-hidden one",
         true,
         false,
         true,
         {{"HalfHidden", "Monster", {2, 0}, false}, {"InView", "Monster", {-4, 0}, false}},
         "InView"},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        // Earlier cases leave their objects in the scene. Moving 100 units on for each case keeps
        // them outside the new attacker's circle.
        x += 100.0f;
        if (c.lineOfSight) Wall({x + 1.0f, 0.4f}, {0.2f, 0.5f});  // covers the upper edge of the band only
        // Candidates are made before the attacker and in table order, since the melee and tie rows
        // depend on which one comes first.
        for (const Pick& p : c.candidates) Candidate(p.name, p.tag, {x + p.at.x, p.at.y}, p.ranged);
        Attacker* a = MakeAttacker(c.what, {x, 0}, "Tower", c.rangedAttacker, [&c](Attack& attack) {
            attack.PrioritizeMelee = c.prioritizeMelee;
            attack.LineOfSight = c.lineOfSight;
            attack.PartialLineOfSight = true;
        });
        StepSeconds(0.25f);  // a choice after they came into range
        ASSERT_FALSE(a->chosen.empty()) << c.what;
        // The last choice is the one compared, because the first may have been made before the
        // circle had reported its contents and then reads "-".
        EXPECT_EQ(a->chosen.back(), c.expected) << c.what;
    }
}

TEST_F(AttackTest, FiltersPassOverTheDeadTheTooNearTheIgnoredAndThoseOutOfSight) {
    Wall({2, 0}, {0.2f, 3});
    Candidate("BehindWall", "Monster", {3, 0});
    Candidate("TooNear", "Monster", {0.5f, 0});
    Candidate("Ignored", "Spawner", {0, 3});
    Health* dead = Candidate("Dead", "Monster", {-3, 0});
    // Killed before the attacker exists, so this one is already dead when the circle first meets
    // it.
    dead->Kill();
    Attacker* a = MakeAttacker("Tower", {0, 0}, "Tower", false, [](Attack& attack) {
        attack.MinAttackRadius = 1.0f;
        attack.IgnoreTags = {"Spawner"};
        attack.LineOfSight = true;
    });
    StepSeconds(0.25f);
    // One cancel comes at activation and one about 0.2 s later. The second shows that four bodies
    // within the radius still leave nothing to attack.
    EXPECT_EQ(a->chosen, (std::vector<std::string>{"-", "-"}));
    // The dead leave the list at the choice; the ignored never entered it.
    EXPECT_EQ(a->attack->Targets().size(), 2u);
}

TEST_F(AttackTest, ItChoosesAtOnceThenEveryFifthOfASecondAndCancelsWithNothingInRange) {
    Attacker* a = MakeAttacker("Tower", {0, 0});
    Step();
    EXPECT_EQ(a->attacked, (std::vector<Vector2>{Vector2::zero()}));
    StepSeconds(1.0f);
    // One choice at once plus 1.0 / 0.2 = 5 more gives 6. The tolerance of one allows for where
    // the frame boundaries fall.
    EXPECT_NEAR(static_cast<double>(a->attacked.size()), 6.0, 1.0);
    for (Vector2 d : a->attacked) EXPECT_EQ(d, Vector2::zero());

    const size_t before = a->attacked.size();
    a->attack->HandleAttack(true);  // at once, and the countdown starts again
    EXPECT_EQ(a->attacked.size(), before + 1);
    Step();
    // Had the countdown not been restarted, a choice already due could fall in this very frame and
    // add a second event.
    EXPECT_EQ(a->attacked.size(), before + 1);
}

TEST_F(AttackTest, ItTurnsToTheTargetAndRaisesTheWaySnappedToAnAxis) {
    Health* monster = Candidate("Monster", "Monster", {-3, 1});
    Attacker* a = MakeAttacker("Tower", {0, 0}, "Tower", true);
    StepSeconds(0.25f);
    ASSERT_EQ(a->chosen.back(), "Monster");
    // The offset (-3, 1) is larger along x, so the raised direction drops the y part and becomes
    // (-1, 0), while the look-at below still uses the exact angle.
    EXPECT_EQ(a->attacked.back(), Vector2(-1, 0));
    EXPECT_EQ(a->attack->TargetTransform(), &monster->transform());
    const float angle = a->attack->sceneObject().transform().parent()->eulerAngles().z;
    // The Attack sits on the ring, but the root above it is what turns. The angle of (-3, 1) is
    // 180 - atan(1/3) = 180 - 18.43 = 161.57 degrees.
    EXPECT_NEAR(angle, 161.57f, 0.1f);
}

// A melee attacker without full sight steps round along an axis; in line with its target there is
// no step to take along the other axis, and it goes straight (not nowhere).
TEST_F(AttackTest, AMeleeAttackerHalfHiddenFromATargetInLineStepsStraightAtIt) {
    Wall({1.5f, 0.4f}, {0.2f, 0.5f});  // over the upper edge of the band only
    Candidate("Monster", "Monster", {3, 0});
    Attacker* a = MakeAttacker("Tower", {0, 0}, "Tower", false, [](Attack& attack) {
        attack.LineOfSight = true;
        attack.PartialLineOfSight = true;
    });
    StepSeconds(0.25f);
    // The listener would have noted a zero direction as "-", so this check also fails if the
    // attacker stands still.
    ASSERT_EQ(a->chosen.back(), "Monster");
    EXPECT_EQ(a->attacked.back(), Vector2(1, 0));
}

TEST_F(AttackTest, DestructiblesWaitTwoSecondsAfterThePriorityTargetWasLastChosen) {
    Candidate("Crate", "Destructible", {1, 0});
    Attacker* a = MakeAttacker("Tower", {0, 0}, "Tower", true);
    StepSeconds(0.25f);
    // No priority target has been chosen yet, so there is no wait and the Crate is taken straight
    // away.
    EXPECT_EQ(a->chosen.back(), "Crate");
    Health* monster = Candidate("Monster", "Monster", {3, 0});
    StepSeconds(0.3f);
    EXPECT_EQ(a->chosen.back(), "Monster");
    monster->Kill();
    // The two seconds count from the last choice of the Monster, at most about 0.2 s before its
    // death. After 1.0 s the wait still holds; after 2.2 s it has ended and a further choice has
    // had time to come.
    StepSeconds(1.0f);
    EXPECT_EQ(a->chosen.back(), "-");
    StepSeconds(1.2f);
    EXPECT_EQ(a->chosen.back(), "Crate");
}

TEST_F(AttackTest, ADeadTargetReleasesTheHerosLookAtAndTheClaimItHeld) {
    Health* monster = Candidate("Monster", "Monster", {2, 0});
    Attacker* hero = MakeAttacker("Hero", {0, 0}, "Player");
    StepSeconds(0.25f);
    auto* look = hero->attack->sceneObject().transform().parent()->sceneObject().GetComponent<LookAt2D>();
    // While this attacker holds a target its look-at is switched off.
    EXPECT_FALSE(look->enabled());
    monster->Kill();
    // No step lies between the kill and this check, so the release must happen inside Kill and not
    // at the next choice. The list of targets is emptied later, which is why time passes before
    // the checks below.
    EXPECT_TRUE(look->enabled());
    StepSeconds(0.25f);
    EXPECT_TRUE(hero->attack->Targets().empty());
    EXPECT_EQ(hero->chosen.back(), "-");
}

TEST_F(AttackTest, HarpoonTurretsDoNotChooseATargetAnotherHasClaimed) {
    Health* monster = Candidate("Monster", "Monster", {2, 0});
    // The turrets here differ in name and position alone, so it is the object's name that makes
    // one respect claims. Renaming them would change what is tested. The first is made first and
    // so gets the claim.
    Attacker* first = MakeAttacker("HarpoonTurret", {0, 0});
    Attacker* second = MakeAttacker("HarpoonTurret", {4, 0});
    StepSeconds(1.0f);
    EXPECT_EQ(first->chosen.back(), "Monster");
    // The expected list is built to the length of the recorded one, which requires each recorded
    // choice to be a cancel without fixing how many there were.
    EXPECT_EQ(second->chosen, std::vector<std::string>(second->chosen.size(), "-"));
    EXPECT_TRUE(Attack::IsTargetClaimed(EntityManager::GetID(*monster)));
    // A crossbow turret is no harpoon turret: claims do not hold it back.
    Attacker* crossbow = MakeAttacker("CrossbowTurret", {-4, 0});
    StepSeconds(0.25f);
    EXPECT_EQ(crossbow->chosen.back(), "Monster");

    // This destroys the ring with the Attack and leaves the root standing. The claim must go with
    // the Attack, and 0.3 s gives the second turret at least one new choice. first->attack must
    // not be used from here on.
    Object::Destroy(&first->attack->sceneObject());
    StepSeconds(0.3f);
    EXPECT_EQ(second->chosen.back(), "Monster");
}

}  // namespace
