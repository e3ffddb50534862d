/*
 * Checks the order in which a launcher's projectile modifiers run and what each kind leaves on a
 * shot. The sorting tests call the sort directly on lists of stub modifiers and compare the result
 * with a reference written out here. Most of the others build a launcher through the fixture, add
 * modifiers, fire and read the fields of the projectile that came out; the cone test calls its
 * modifier on a hand-built object instead. Modifiers live on the test's stack and are passed by
 * pointer, so they have to be alive whenever their launcher fires.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "TowersFixture.h"
#include "combat/AttackMod.h"
#include "combat/KnockbackEffect.h"
#include "combat/SlowEffect.h"
#include "engine/base/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "towers/ProjectileModifiers.h"
#include "towers/SpreadProjectile.h"

using namespace engine;
using namespace Gravik;
using namespace Gravik::ProjectileModifiers;

namespace {

// Carries a priority and changes no projectile, so two stubs of equal priority differ only in
// their address. That is what lets the sort tests see whether equal entries changed places.
class Ranked : public IProjectileModifier {
public:
    explicit Ranked(int priority) : priority(priority) {}
    int GetPriority() const override { return priority; }
    void ModifyProjectile_BeforeSetup(BaseProjectile&) override {}
    void ModifyProjectile_AfterSetup(BaseProjectile&) override {}
    int priority;
};

using List = std::vector<IProjectileModifier*>;

// A null entry counts as -1000, below the priorities used here (0 to 4), so empty entries end up
// at the front of a sorted list and tie with each other.
int Key(const IProjectileModifier* m) {
    return m ? m->GetPriority() : -1000;
}

bool Greater(const IProjectileModifier* a, const IProjectileModifier* b) {
    return Key(a) > Key(b);
}

// The order the game has always given, as it is described: two swap only when the first is
// greater; three are compared and swapped in the pairs (1, 2), (1, 3), (2, 3); four to sixteen are
// insertion-sorted, which keeps equal entries in order; longer lists only promise sorted keys.
List Reference(List list) {
    const auto swapIfGreater = [&list](size_t i, size_t j) {
        if (Greater(list[i], list[j])) std::swap(list[i], list[j]);
    };
    if (list.size() == 2) {
        swapIfGreater(0, 1);
    } else if (list.size() == 3) {
        swapIfGreater(0, 1);
        swapIfGreater(0, 2);
        swapIfGreater(1, 2);
    } else {
        std::stable_sort(list.begin(), list.end(), [](auto* a, auto* b) { return Key(a) < Key(b); });
    }
    return list;
}

std::vector<int> Keys(const List& list) {
    std::vector<int> keys;
    for (const IProjectileModifier* m : list) keys.push_back(Key(m));
    return keys;
}

TEST(ProjectileModifierSortTest, EqualPrioritiesOfThreeCanChangePlaces) {
    Ranked a(1), b(1), c(0);
    // The first pair ties and stays; a and c are then swapped across b, giving c, b, a; the last
    // pair ties again. A stable sort would give c, a, b instead.
    List list{&a, &b, &c};
    FireProjectile::SortProjectileModifiersByPriority(list);
    EXPECT_EQ(list, (List{&c, &b, &a}));
}

TEST(ProjectileModifierSortTest, RandomListsSortAsTheGameAlwaysHas) {
    Rng rng(2027);
    std::vector<std::unique_ptr<Ranked>> pool;
    // The lengths reach each branch of the reference and both sides of 16, the limit up to which
    // the exact order is checked.
    for (int n : {2, 3, 4, 5, 9, 16, 17, 20, 33, 100, 600}) {
        for (int round = 0; round < 200; ++round) {
            List list;
            for (int i = 0; i < n; ++i) {
                // Few priorities, so that ties are the rule; now and then an empty entry.
                if (rng.Range(0, 12) == 0) {
                    list.push_back(nullptr);
                    continue;
                }
                // The pool owns the stubs while the lists hold raw pointers. It is emptied only
                // after the last round of a length, when no list refers to them any more.
                pool.push_back(std::make_unique<Ranked>(rng.Range(0, 4)));
                list.push_back(pool.back().get());
            }
            List sorted = list;
            FireProjectile::SortProjectileModifiersByPriority(sorted);
            const List expected = Reference(list);
            if (n <= 16)
                ASSERT_EQ(sorted, expected) << "n = " << n << ", round " << round;
            else
                ASSERT_EQ(Keys(sorted), Keys(expected)) << "n = " << n << ", round " << round;
            // Matching keys would not show one entry lost and another of equal priority taken
            // twice. Sorting both lists by address compares their contents, duplicates and nulls
            // included.
            List a = sorted, b = list;
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            ASSERT_EQ(a, b) << "the same entries, n = " << n;
        }
        pool.clear();
    }
}

class ProjectileModifiersTest : public TowersTest {
protected:
    FireProjectile* Launcher(const std::string& type = "Projectile",
                             const std::string& fields = R"("TravelSpeed": 1)") {
        FireProjectile* launcher =
            MakeLauncher(ProjectileTemplate(type, fields), {0, 0}, 0.0f, [](FireProjectile& f) {
                f.DoesNotRequireTarget = true;
                f.TravelSpeed = 4.0f;
                f.MaxDistance = 10.0f;
            });
        Step();
        return launcher;
    }

    BaseProjectile* Shoot(FireProjectile& launcher) {
        launcher.Fire();
        return launcher.Projectiles().back().get();
    }

    // The launcher follows the modifier objects, not a copy of their values: the effect test below
    // alters its modifier after adding it and expects later shots to change. Calling this again
    // adds to the modifiers already there.
    void Add(FireProjectile& launcher, std::initializer_list<IProjectileModifier*> mods) {
        const List list(mods);
        launcher.AddProjectileModifiers(list);
    }
};

TEST_F(ProjectileModifiersTest, SpeedAndRangeApplyWhateverTheOrderOfAdding) {
    for (bool speedFirst : {true, false}) {
        SpeedMod speed;
        speed.TravelSpeed = 12.0f;
        RangeMod range;
        range.Range = 3.0f;
        range.Relative = true;
        FireProjectile* launcher = Launcher();
        if (speedFirst)
            Add(*launcher, {&speed, &range});
        else
            Add(*launcher, {&range, &speed});
        BaseProjectile* p = Shoot(*launcher);
        // 12 replaces the launcher's 4, while the relative range is added to its 10. The two touch
        // different fields, so neither order may change the result.
        EXPECT_FLOAT_EQ(p->TravelSpeed, 12.0f);
        EXPECT_FLOAT_EQ(p->MaxDistance, 13.0f);
    }
}

TEST_F(ProjectileModifiersTest, EqualPrioritiesApplyInTheirSortedOrderAndKeepNoStateBetweenShots) {
    SpeedMod replace;
    replace.TravelSpeed = 10.0f;
    SpeedMod add;
    add.TravelSpeed = 2.0f;
    add.Relative = true;
    FireProjectile* launcher = Launcher();
    // The priorities are equal and a pair is swapped only when the first is greater, so the order
    // of adding stands: 4 becomes 10, then 12. The other way round would end at 10.
    Add(*launcher, {&replace});
    Add(*launcher, {&add});
    EXPECT_FLOAT_EQ(Shoot(*launcher)->TravelSpeed, 12.0f);
    EXPECT_FLOAT_EQ(Shoot(*launcher)->TravelSpeed, 12.0f);
}

TEST_F(ProjectileModifiersTest, KindModifiersChangeOnlyTheirKind) {
    PiercingMod pierce;
    FireProjectile* bow = Launcher();
    Add(*bow, {&pierce});
    auto* arrow = dynamic_cast<Projectile*>(Shoot(*bow));
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->Piercing);
    EXPECT_EQ(arrow->PierceCount, -1);

    // A spread is no straight projectile: piercing leaves it alone, the spread modifier does not.
    SpreadMod more;
    more.NumProjectiles = 2;
    more.NumProjectilesRelative = true;
    SpreadMod keepAngle;
    keepAngle.NumProjectilesRelative = true;
    keepAngle.SpreadAngle = 45.0f;
    keepAngle.IgnoreZero = true;
    SceneObject* child = ProjectileTemplate("Projectile", R"("TravelSpeed": 1)");
    SceneObject* spread = MakeTemplate(R"({"objects": [{"id": 1, "name": "FanTemplate", "components": [
        {"type": "Entity", "id": 2}, {"type": "SpreadProjectile", "id": 3, "fields": {"NumProjectiles": 3}}],
        "children": [{"id": 4, "name": "Nozzle", "components": [{"type": "FireProjectile", "id": 5}]}]}]})");
    spread->GetComponent<SpreadProjectile>()->ProjectileTemplate = child;
    FireProjectile* fan =
        MakeLauncher(spread, {0, 0}, 0.0f, [](FireProjectile& f) { f.DoesNotRequireTarget = true; });
    Step();
    Add(*fan, {&pierce, &more, &keepAngle});
    auto* shot = dynamic_cast<SpreadProjectile*>(Shoot(*fan));
    ASSERT_NE(shot, nullptr);
    // The template's 3 plus the 2 of the first spread modifier; the second is relative too but is
    // given no count, so it adds nothing.
    EXPECT_EQ(shot->NumProjectiles, 5);
    EXPECT_EQ(shot->ChildFireProjectile->MaxProjectiles, 5);
    // The angle of 0 stands although one modifier carries 45 with IgnoreZero set.
    EXPECT_FLOAT_EQ(shot->SpreadAngle, 0.0f);
    Step(3);
    EXPECT_EQ(shot->ChildFireProjectile->ProjectileCount(), 5);
}

// Notes, in each phase, whether set-up had run and what the Damage held.
class PhaseProbe : public IProjectileModifier {
public:
    int GetPriority() const override { return 0; }
    void ModifyProjectile_BeforeSetup(BaseProjectile& p) override { Note("before", p); }
    void ModifyProjectile_AfterSetup(BaseProjectile& p) override { Note("after", p); }
    std::vector<std::string> lines;

private:
    void Note(const char* phase, BaseProjectile& p) {
        const Damage* d = p.GetComponent<Damage>();
        lines.push_back(Format("{0} init {1} amount {2}", phase, p.isInit(), d ? d->Amount : -1));
    }
};

TEST_F(ProjectileModifiersTest, TheTwoPhasesFrameTheSetUpAndTheLauncherValues) {
    PhaseProbe probe;
    IsSingleTargetMod single;
    single.IsSingleTarget = true;
    AttackTypeMod zap({AttackMod{AttackTypes::Electricity, AttackMod::OperationType::Add}});
    FireProjectile* launcher = Launcher();
    Add(*launcher, {&probe, &single, &zap});
    BaseProjectile* p = Shoot(*launcher);
    // Before set-up the Damage still holds the template's 7; after it the launcher's 3 has been
    // written over that. An Amount changed in the first phase would therefore be lost.
    EXPECT_EQ(probe.lines,
              (std::vector<std::string>{"before init false amount 7", "after init true amount 3"}));
    const Damage* d = p->GetComponent<Damage>();
    EXPECT_TRUE(d->IsSingleTarget);
    EXPECT_TRUE(launcher->IsSingleTarget) << "kept for later shots";
    EXPECT_EQ(static_cast<int>(d->AttackTypes) & static_cast<int>(AttackTypes::Electricity),
              static_cast<int>(AttackTypes::Electricity));
}

// Each shot's effects start from the template's numbers (knockback 2, slow 0.5 for 4 s): the
// modifier keeps nothing between shots. IgnoreZero looks at the modifier's own stats.
TEST_F(ProjectileModifiersTest, TheEffectModifierSetsAddsOrMultipliesTheProjectilesEffects) {
    using Mode = EffectsStats::ModificationType;
    struct Case {
        Mode mode;
        bool ignoreZero;
        float knockback, slow, duration;
    };
    // The modifier's stats are 0, 0.25 and 0. Mult thus gives 2 x 0 = 0, 0.5 x 0.25 = 0.125 and 4
    // x 0 = 0, and ignoring zero leaves the 2 and the 4 as they were.
    const std::vector<Case> cases = {
        {Mode::Set, false, 0.0f, 0.25f, 0.0f},  {Mode::Set, true, 2.0f, 0.25f, 4.0f},
        {Mode::Add, false, 2.0f, 0.75f, 4.0f},  {Mode::Mult, false, 0.0f, 0.125f, 0.0f},
        {Mode::Mult, true, 2.0f, 0.125f, 4.0f},
    };
    SceneObject* shell = ProjectileTemplate("Projectile", R"("TravelSpeed": 1)");
    shell->AddComponent<KnockbackEffect>()->Amount = 2.0f;
    auto* slow = shell->AddComponent<SlowEffect>();
    slow->Amount = 0.5f;
    slow->Duration = 4.0f;
    FireProjectile* launcher =
        MakeLauncher(shell, {0, 0}, 0.0f, [](FireProjectile& f) { f.DoesNotRequireTarget = true; });
    Step();
    EffectMod mod;
    mod.EffectsStats = {0.0f, 0.25f, 0.0f};
    Add(*launcher, {&mod});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EnumName(c.mode)) + (c.ignoreZero ? " ignoring zero" : ""));
        mod.Modification = c.mode;
        mod.IgnoreZero = c.ignoreZero;
        // The second shot would show a leak from the first: Add would give 1.0 instead of 0.75,
        // and Mult 0.03125 instead of 0.125.
        for (int shot = 0; shot < 2; ++shot) {
            BaseProjectile* p = Shoot(*launcher);
            EXPECT_FLOAT_EQ(p->GetComponent<KnockbackEffect>()->Amount, c.knockback);
            EXPECT_FLOAT_EQ(p->GetComponent<SlowEffect>()->Amount, c.slow);
            EXPECT_FLOAT_EQ(p->GetComponent<SlowEffect>()->Duration, c.duration);
        }
    }
    // A projectile without the effects is left alone.
    FireProjectile* bow = Launcher();
    Add(*bow, {&mod});
    EXPECT_NE(Shoot(*bow), nullptr);
}

TEST_F(ProjectileModifiersTest, TheConeGrowsItsFarEdgeAndItsFireEvenWithoutAPolygon) {
    ConeMod cone;
    cone.ConeLengthAdd = 1.0f;
    cone.ConeWidthAdd = 0.5f;
    cone.ParticleLifetimeAdd = 0.25f;
    cone.ParticleAngleAdd = 10.0f;
    cone.ParticleEmitAdd = 5.0f;
    for (bool withPolygon : {true, false}) {
        SceneObject* flame = Make("Flame");
        flame->AddComponent<Projectile>();
        PolygonCollider2D* polygon = nullptr;
        if (withPolygon) {
            polygon = flame->AddComponent<PolygonCollider2D>();
            polygon->SetPath(0, {{0, 0}, {0, 0.1f}, {2, -1}, {2, 1}});
        }
        // The particles sit on a child object, so the modifier has to look below the projectile to
        // find them.
        auto* fire = Make("FireParticles", &flame->transform())->AddComponent<ParticleSystem>();
        fire->main.startLifetime = 1.0f;
        cone.ModifyProjectile_BeforeSetup(*flame->GetComponent<Projectile>());
        if (polygon) {
            // The two near points stay. The far ones move from x = 2 to 3, and their y moves away
            // from the axis by 0.5 on either side: -1 to -1.5 and 1 to 1.5.
            EXPECT_EQ(polygon->GetPath(0), (std::vector<Vector2>{{0, 0}, {0, 0.1f}, {3, -1.5f}, {3, 1.5f}}));
        }
        EXPECT_FLOAT_EQ(fire->main.startLifetime, 1.25f);
        // The duration has to end up equal to the lengthened lifetime, 1 + 0.25. Angle and rate
        // grow from the component's defaults, 25 + 10 and 10 + 5.
        EXPECT_FLOAT_EQ(fire->main.duration, 1.25f);
        EXPECT_FLOAT_EQ(fire->shape.angle, 35.0f);
        EXPECT_FLOAT_EQ(fire->emission.rateOverTime, 15.0f);
    }
}

}  // namespace
