/*
 * Kills healths and follows what the death parts on or below the entity do in the moments after.
 * Time is simulated in frames of 0.01 s, and the tests step to just before and just after a change
 * is due, so a change that comes too early fails as well as one that comes too late. Small
 * behaviours defined here take the place of parts that stop at once, parts that stop later and a
 * level's outro. The game edition is global and alters particles and lifespans, so the fixture
 * resets it before and after a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CombatFixture.h"
#include "combat/DestroyOnDie.h"
#include "combat/Die.h"
#include "combat/Health.h"
#include "combat/IDestroyOnDieWithDelay.h"
#include "combat/Lifespan.h"
#include "core/objects/ContainerManager.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "scripting/IMachineAction.h"
#include "services/screens/ScreenManager.h"
#include "services/settings/GravikApplicationSettings.h"

using namespace engine;
using namespace Gravik;

namespace {

// A part that stops with its entity at once.
class Limb : public Behaviour, public IDestroyOnDie {};

// The outro a level's scripting plays: counts its runs.
class Outro : public Behaviour, public IMachineAction {
public:
    // Static, so the test can read it without holding the component. It outlives a test and has to
    // be set to 0 before counting.
    static inline int runs = 0;
    void DoAction() override { ++runs; }
};

// A part that needs half a second after the death.
class Lingering : public Behaviour, public IDestroyOnDieWithDelay {
public:
    // The half second sets the times below: 0.2 and 0.4 s fall before it, 0.6 s after it.
    float DieDelay() const override { return 0.5f; }
};

}  // namespace

GRAVIK_REFLECT(Limb, "Test.Death.Limb") {
    type.Base<Behaviour>().Interface<IDestroyOnDie>();
}
GRAVIK_REFLECT(Outro, "Test.Death.Outro") {
    type.Base<Behaviour>().Interface<IMachineAction>();
}
GRAVIK_REFLECT(Lingering, "Test.Death.Lingering") {
    type.Base<Behaviour>().Interface<IDestroyOnDieWithDelay>();
}

namespace {

using Edition = GravikApplicationSettings::Game;

class DeathTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        // A margin of 0.05 s around a deadline is then five frames, enough to absorb a change that
        // lands a frame late.
        SetFrameDelta(0.01f);
        GravikApplicationSettings::Instance().GameMode = Edition::Gravik;
    }
    void TearDown() override {
        // The settings instance is shared by the whole process, so an edition left behind would
        // leak into later tests.
        GravikApplicationSettings::Instance().GameMode = Edition::Gravik;
        CombatTest::TearDown();
    }

    // A monster with a part of each kind, a sprite on a child and its death; `setup` sees the
    // death before the monster is created.
    template <typename Setup = void (*)(Die&)>
    Health* Monster(
        Vector2 at = {0, 0}, Setup setup = [](Die&) {}) {
        return MakeHealth("Slime", Team::Monster, at, 10, "Monster", [&](Health& h) {
            SceneObject& o = h.sceneObject();
            o.AddComponent<Limb>();
            o.AddComponent<Lingering>();
            Make("Sprite", &o.transform())->AddComponent<SpriteRenderer>();
            // Comes last, when the other parts and the sprite child are already in place.
            setup(*o.AddComponent<Die>());
        });
    }
    static Die* DieOf(Health* h) { return h->GetComponent<Die>(); }

    // Particles with two systems of different lengths, so that one's handler runs after the
    // other's may have destroyed the instance.
    SceneObject* Blood() {
        // The root lasts 0.3 s and its child 0.6 s. Neither plays on awake, so a running system
        // was started by the death.
        return MakeTemplate(R"({"objects":[{"name":"BloodTemplate","components":[
            {"type":"ParticleSystem","fields":{"main":{"duration":0.3,"loop":false,"startLifetime":1,
             "playOnAwake":false}}}],"children":[{"name":"Drops","components":[
            {"type":"ParticleSystem","fields":{"main":{"duration":0.6,"loop":false,"startLifetime":1,
             "playOnAwake":false}}}]}]}]})",
                            "BloodTemplate");
    }
    // An absent container counts as empty. Objects already destroyed are left out, since they can
    // still hang under their parent until the frame ends.
    static std::vector<SceneObject*> Under(ContainerType container) {
        std::vector<SceneObject*> found;
        if (Transform* parent = ContainerManager::TryGet(container))
            for (int i = 0; i < parent->childCount(); ++i)
                if (!parent->GetChild(i)->sceneObject().IsDestroyed())
                    found.push_back(&parent->GetChild(i)->sceneObject());
        return found;
    }
};

TEST_F(DeathTest, PartsStopInOrderAndARevivalBeforeTheDelayKeepsTheDelayedPart) {
    Health* h = Monster();
    Step();
    auto* limb = h->GetComponent<Limb>();
    auto* lingering = h->GetComponent<Lingering>();
    auto* circle = h->GetComponent<CircleCollider2D>();
    auto* body = h->GetComponent<Rigidbody2D>();

    // The plain part, the collider and the body's simulation stop within the call, with no step
    // needed. The delayed part is switched off later, once its 0.5 s have passed.
    h->Kill();
    EXPECT_FALSE(limb->enabled());
    EXPECT_TRUE(lingering->enabled());  // for its half second
    EXPECT_FALSE(circle->enabled());
    EXPECT_FALSE(body->simulated());
    StepSeconds(0.6f);
    EXPECT_FALSE(lingering->enabled());

    // Dead again and revived inside the delay, as a pooled monster is: nothing pending may switch
    // the part off afterwards.
    h->Revive();
    // Without this the second death would start with the part already off, and the checks at the
    // end would prove nothing.
    ASSERT_TRUE(lingering->enabled());
    h->Kill();
    // Short of the 0.5 s, so the switch-off is still pending when the revival comes.
    StepSeconds(0.2f);
    // The delay and the scale are disturbed on purpose: the revival must bring them back to 0 and
    // to full size.
    DieOf(h)->Delay = 3.0f;
    h->sceneObject().transform().SetLocalScale({0.2f, 0.2f, 1});
    h->Revive();
    // Runs well past the moment when the second death would have switched the part off, so a
    // pending switch-off that survived the revival would show.
    StepSeconds(1.0f);
    EXPECT_TRUE(limb->enabled());
    EXPECT_TRUE(lingering->enabled());
    EXPECT_TRUE(circle->enabled());
    EXPECT_TRUE(body->simulated());
    EXPECT_EQ(DieOf(h)->Delay, 0.0f);
    EXPECT_EQ(h->sceneObject().transform().localScale(), Vector3::one());
    // Alive again, it dies again.
    h->Kill();
    EXPECT_TRUE(DieOf(h)->canKill());
}

TEST_F(DeathTest, TheDeathPlaysAfterItsDelayWithParticlesFrozenOnTheFloorWhereTheEditionShowsBlood) {
    struct Case {
        Edition edition;
        bool freeze;
        size_t particlesLeft;
    } cases[] = {
        {Edition::Gravik, true, 1},           // frozen, they stay
        {Edition::Gravik, false, 0},          // played, then gone
        {Edition::GravikClassicTD, true, 0},  // no floor blood: never made
    };
    // The death starts at 0.3 s. At 0.2 s nothing may have been added, and by 1.2 s the longer
    // system's 0.6 s are over, so played particles are gone and frozen ones remain.
    for (const Case& c : cases) {
        GravikApplicationSettings::Instance().GameMode = c.edition;
        SceneObject* blood = Blood();
        Health* h = Monster({0, 0}, [&](Die& die) {
            die.DieParticleTemplate = blood;
            die.FreezeParticles = c.freeze;
            die.Delay = 0.3f;
            die.DoNotSpawnCorpse = true;
        });
        Step();
        // Counted first and compared as a difference, so the check does not depend on an empty
        // container.
        const size_t before = Under(ContainerType::Particles).size();
        h->Kill();
        StepSeconds(0.2f);
        EXPECT_EQ(Under(ContainerType::Particles).size(), before) << "played before its delay";
        StepSeconds(1.0f);
        const std::vector<SceneObject*> left = Under(ContainerType::Particles);
        ASSERT_EQ(left.size(), before + c.particlesLeft) << static_cast<int>(c.edition) << c.freeze;
        if (c.particlesLeft) {
            for (ParticleSystem* s : left.back()->GetComponentsInChildren<ParticleSystem>()) {
                EXPECT_TRUE(s->isPaused());
                // Each system is frozen a tenth of a second before its own end: the root at 0.2 s
                // and its child at 0.5 s, not both at one shared time.
                EXPECT_NEAR(s->time(), s->main.duration - 0.1f, 1e-4f);
            }
        }
        Object::Destroy(&h->sceneObject());
        // Frozen particles do not go away by themselves and would be counted in the next case.
        for (SceneObject* o : left) Object::Destroy(o);
        Step();
    }
}

TEST_F(DeathTest, DestroyOnDieWaitsForTheLongestDelayedPart) {
    Health* h = Monster({0, 0}, [](Die& die) {
        die.DestroyOnDie = true;
        die.DoNotSpawnCorpse = true;
    });
    Step();
    // A handle turns false when its object is destroyed, so it can still be asked afterwards,
    // where a plain pointer would dangle.
    Handle<SceneObject> entity(&h->sceneObject());
    h->Kill();
    // The lingering part asks for 0.5 s, so the entity must still stand at 0.4 s and be gone at
    // 0.6 s.
    StepSeconds(0.4f);
    EXPECT_TRUE(entity);
    StepSeconds(0.2f);
    EXPECT_FALSE(entity);
}

TEST_F(DeathTest, TheHelperDestroysOrSwitchesOffItsTargetsByItsDelayMode) {
    using Mode = DestroyOnDie::DestroyOnDieDelayMode;
    // The two DieDelay cases differ in the delayed part alone: with it the flame waits 0.5 s,
    // without it there is nothing to wait for and one step is enough.
    struct Case {
        Mode mode;
        bool delayedPart;  // a delayed part below the helper
        bool disableInstead;
        float goneAfter;
    } cases[] = {
        {Mode::NoDelay, false, false, 0.0f},   {Mode::FixedDelay, false, false, 0.3f},
        {Mode::DieDelay, true, false, 0.5f},   {Mode::DieDelay, false, false, 0.0f},  // nothing to wait for
        {Mode::FixedDelay, false, true, 0.3f},
    };
    for (const Case& c : cases) {
        Health* h = MakeHealth("Totem", Team::Monster, {0, 0}, 10, "Untagged", [&](Health& health) {
            SceneObject* holder = Make("Holder", &health.transform());
            SceneObject* flame = Make("Flame", &holder->transform());
            // The part that sets the waiting time sits on the helper's own object, not on the
            // health's.
            if (c.delayedPart) holder->AddComponent<Lingering>();
            auto* helper = holder->AddComponent<DestroyOnDie>();
            helper->DelayMode = c.mode;
            helper->FixedDelay = 0.3f;
            helper->DisableInstead = c.disableInstead;
            helper->ExcludeSceneObject = true;
            helper->Targets.emplace_back(flame);
        });
        Step();
        SceneObject* holder =
            h->transform().GetChild(0) ? &h->transform().GetChild(0)->sceneObject() : nullptr;
        ASSERT_NE(holder, nullptr);
        Handle<SceneObject> flame(&holder->transform().GetChild(0)->sceneObject());
        // Destroyed and switched off both count as gone. The handle is tested first because a
        // destroyed flame cannot be asked whether it is active.
        auto gone = [&] { return !flame || !flame->activeSelf(); };
        h->Kill();
        if (c.goneAfter > 0.0f) {
            // Brackets the deadline by 0.05 s on either side: 0.25 and 0.35 s for a delay of 0.3,
            // 0.45 and 0.55 s for 0.5.
            StepSeconds(c.goneAfter - 0.05f);
            EXPECT_FALSE(gone()) << static_cast<int>(c.mode) << c.delayedPart;
            StepSeconds(0.1f);
        } else {
            Step();
        }
        EXPECT_TRUE(gone()) << static_cast<int>(c.mode) << c.delayedPart;
        // A target that was switched off still exists, and a revival must turn it on again.
        if (c.disableInstead) {
            ASSERT_TRUE(flame);
            h->Revive();
            EXPECT_TRUE(flame->activeSelf());
        }
        Object::Destroy(&h->sceneObject());
        Step();
    }
}

// The authored value is replaced before the first step: 2 s stays as it is, 0 becomes 1 s, and the
// classic edition puts 999999 in place of 2, which amounts to no limit.
TEST_F(DeathTest, ALifespanRunsDownAndKills) {
    struct Case {
        Edition edition;
        float authored;
        float lasts;
    } cases[] = {{Edition::Gravik, 2.0f, 2.0f},
                 {Edition::Gravik, 0.0f, 1.0f},
                 {Edition::GravikClassicTD, 2.0f, 999999.0f}};
    for (const Case& c : cases) {
        GravikApplicationSettings::Instance().GameMode = c.edition;
        std::vector<float> updates;
        Health* h = MakeHealth("Trap", Team::Hero, {0, 0}, 10, "Tower", [&](Health& health) {
            health.sceneObject().AddComponent<Lifespan>()->MaxLifespan = c.authored;
        });
        auto* lifespan = h->GetComponent<Lifespan>();
        EXPECT_EQ(lifespan->MaxLifespan, c.lasts);
        // The handler refers to this round's list, so the trap is destroyed and stepped away
        // before the list goes out of scope.
        lifespan->LifespanUpdated.Add([&](int32_t, float remaining, float) { updates.push_back(remaining); });
        // The wait is capped at 3 s for the unlimited case. The three cases are checked alive at
        // 1.95, 0.95 and 2.95 s, and again 0.1 s later, when the first two must be dead.
        StepSeconds(std::min(c.lasts, 3.0f) - 0.05f);
        EXPECT_TRUE(h->IsAlive());
        StepSeconds(0.1f);
        EXPECT_EQ(h->IsDead(), c.lasts < 3.0f);
        ASSERT_FALSE(updates.empty());
        // Near 999999 a float moves in steps of 0.0625, coarser than a frame of 0.01 s, so a
        // falling value is expected of the limited cases alone.
        if (c.lasts < 3.0f) {
            EXPECT_LT(updates.back(), updates.front());
        }
        Object::Destroy(&h->sceneObject());
        Step();
    }
}

// A tower's recall is a death with the recall's settings, ended by the recall animation.
TEST_F(DeathTest, ARecallEndsAsADeathThatHidesTheTowerAndLeavesNoCorpse) {
    // All four flags are set before the tower is created, with a delay of 1 s that the animation's
    // end will cut short.
    Health* tower = MakeHealth("CrossbowTurret", Team::Hero, {0, 0}, 10, "Tower", [this](Health& h) {
        Make("Sprite", &h.transform())->AddComponent<SpriteRenderer>();
        Die* die = h.sceneObject().AddComponent<Die>();
        die->DisableSprites = die->DestroyOnDie = die->DoNotSpawnCorpse = die->DoNotDimCorpse = true;
        die->Delay = 1.0f;  // the recall animation's length
    });
    Step();
    Die* die = DieOf(tower);
    int recalls = 0, deaths = 0, either = 0;
    die->RecallAnimationComplete.Add([&](int32_t) { ++recalls; });
    die->DieAnimationComplete.Add([&](int32_t) { ++deaths; });
    die->DieOrRecallAnimationComplete.Add([&](int32_t) { ++either; });
    const Handle<SceneObject> entity(&tower->sceneObject());
    const SpriteRenderer* sprite = tower->GetComponentInChildren<SpriteRenderer>();
    tower->Kill();
    StepSeconds(0.5f);
    // Called at 0.5 s, before the delay is up. The recall event and the shared event are raised
    // within the call, and the death event stays silent.
    die->OnRecallAnimationComplete();
    EXPECT_EQ(recalls, 1);
    EXPECT_EQ(either, 1);
    EXPECT_EQ(deaths, 0);
    // The sprite is hidden at once, while the entity goes with the next step. It has to be read
    // before that step, as the pointer does not outlive the entity.
    EXPECT_FALSE(sprite->enabled());
    Step();
    EXPECT_FALSE(entity);
    EXPECT_TRUE(Under(ContainerType::Corpses).empty());
}

// The prologue's last level ends with its outro, not a restart.
TEST_F(DeathTest, TheHerosDeathInTheFirstChaptersLevelZeroPlaysItsOutroInstead) {
    // The death must find this scene active, since the level it happens in decides between outro
    // and restart.
    Scene& prologue = SceneManager::CreateScene("Level1.0Scene");
    ASSERT_TRUE(SceneManager::SetActiveScene(prologue));
    Outro::runs = 0;
    Make("OutroAerieCutscene")->AddComponent<Outro>();
    int screenLoads = 0;
    // The event is static and the handler refers to a local counter, so it is removed before the
    // test returns.
    const EventToken token = ScreenManager::StartScreenLoad.Add([&] { ++screenLoads; });
    Health* hero = MakeHealth("Hero", Team::Hero, {0, 0}, 10, "Player",
                              [](Health& h) { h.sceneObject().AddComponent<Die>(); });
    Step();
    hero->Kill();
    // Leaves time for a restart to begin, so that the zero screen loads mean something.
    StepSeconds(3.0f);
    EXPECT_EQ(Outro::runs, 1);
    EXPECT_EQ(screenLoads, 0);
    ScreenManager::StartScreenLoad.Remove(token);
}

}  // namespace
