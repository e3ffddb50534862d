/*
 * Drives particle systems through stepped time and checks their counts, play states and pixels.
 * MakeSystem gives the tests a common base of short-lived, motionless particles at 10 a second,
 * which each test then changes before stepping. The last test instead reads the settings from a
 * scene file.
 */
#include <gtest/gtest.h>

#include "RenderTest.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

class ParticleTest : public RenderTest {
protected:
    ParticleSystem* MakeSystem(const std::string& name, Transform* parent = nullptr) {
        auto* p = Make(name, parent)->AddComponent<ParticleSystem>();
        p->main.startLifetime = 0.5f;
        p->main.startSpeed = 0.0f;
        p->emission.rateOverTime = 10.0f;
        return p;
    }
};

TEST_F(ParticleTest, EmitsAtItsRateForItsDurationThenDiesOut) {
    ParticleSystem* p = MakeSystem("fx");
    p->main.loop = false;
    p->main.duration = 1.0f;
    p->emission.bursts = {{0.0f, 5}};
    EXPECT_TRUE(p->isPlaying()) << "plays on awake";
    Step();
    EXPECT_EQ(p->particleCount(), 5) << "the burst at time 0";
    // About 3 more particles join the burst's 5. The tolerance of 1 allows for where the frame
    // boundaries fall.
    StepSeconds(0.3f);
    // 0.3 s at 10 a second, the burst gone after its 0.5 s lifetime only later.
    EXPECT_NEAR(p->particleCount(), 5 + 3, 1);
    // Now a little over 1.1 s: emission ended at 1 s, but particles born just before that live
    // until about 1.5 s. The next 0.6 s passes that point, so the system empties and counts as
    // stopped.
    StepSeconds(0.8f);  // past the duration: no more emission
    EXPECT_FALSE(p->isEmitting());
    EXPECT_TRUE(p->IsAlive()) << "the last particles still live";
    StepSeconds(0.6f);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->IsAlive());
    EXPECT_TRUE(p->isStopped());
    p->Play();
    StepSeconds(0.2f);
    EXPECT_GT(p->particleCount(), 0) << "plays again from the start";
}

TEST_F(ParticleTest, StopAndClearReachTheChildrenOnlyWhenAsked) {
    struct Case {
        const char* name;
        bool withChildren;
        ParticleSystemStopBehavior behavior;
        bool parentAlive, childAlive;
    };
    const Case cases[] = {
        {"stop emitting keeps live particles", true, ParticleSystemStopBehavior::StopEmitting, true, true},
        {"stop and clear with children", true, ParticleSystemStopBehavior::StopEmittingAndClear, false,
         false},
        {"stop and clear the parent only", false, ParticleSystemStopBehavior::StopEmittingAndClear, false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* parent = MakeSystem("parent");
        ParticleSystem* child = MakeSystem("child", &parent->transform());
        // Shorter than the 0.5 s lifetime, so nothing has expired yet. No step follows Stop, so
        // whatever is alive afterwards depends on the stop behaviour alone.
        StepSeconds(0.3f);
        ASSERT_GT(parent->particleCount(), 0);
        ASSERT_GT(child->particleCount(), 0);
        parent->Stop(c.withChildren, c.behavior);
        EXPECT_FALSE(parent->isEmitting());
        EXPECT_EQ(parent->IsAlive(false), c.parentAlive);
        EXPECT_EQ(child->IsAlive(false), c.childAlive);
        // With true the answer covers the children too: in the parent-only case the parent is
        // empty, yet it still reports alive through its child.
        EXPECT_EQ(parent->IsAlive(true), c.parentAlive || c.childAlive);
        Object::DestroyImmediate(&parent->sceneObject());
    }
}

TEST_F(ParticleTest, SetTimeAndPauseFreezeTheLastMomentAndDrawIt) {
    ParticleSystem* p = MakeSystem("stain");
    p->main.loop = false;
    p->main.duration = 1.0f;
    p->main.startLifetime = 10.0f;
    p->main.startSpeed = 2.0f;
    p->main.startColor = Color::red();
    p->main.startSize = 0.4f;
    p->shape.angle = 0.0f;  // straight up
    p->emission.rateOverTime = 0.0f;
    p->emission.bursts = {{0.0f, 1}};
    // Moves the system to 0.99 s without a single Step, so the burst at time 0 has already fired.
    // The 10 s lifetime keeps its one particle alive through the checks.
    p->SetTime(p->main.duration - 0.01f);
    p->Pause();
    EXPECT_EQ(p->particleCount(), 1);
    EXPECT_NEAR(p->time(), 0.99f, 0.02f);
    // Paused time must not count: with 2 more seconds of flight the particle would be near y =
    // 5.98, above the top of the view at 4.5.
    StepSeconds(2.0f);
    EXPECT_TRUE(p->isPaused());
    Frame();
    // Flown up for 0.99 s at 2 units a second, and kept there.
    EXPECT_EQ(At(0.05f, 1.98f), Color32(255, 0, 0, 255));
    EXPECT_EQ(At(0.05f, 0.5f), Color32(0, 0, 0, 255));
    // The same seed replays the same way.
    ParticleSystem* q = MakeSystem("again");
    // Setting the same time twice must rebuild the same particles rather than advance the existing
    // ones; their bounds stand in for comparing each one.
    q->randomSeed = p->randomSeed;
    q->shape.angle = 40.0f;
    q->SetTime(0.5f);
    const Bounds first = q->bounds();
    q->SetTime(0.5f);
    EXPECT_EQ(q->bounds(), first);
}

TEST_F(ParticleTest, ModulesLoadFromASceneFile) {
    // The JSON groups fields by module. Colours are arrays and the shape type is given by its
    // name, which must turn into the enum value checked at the end.
    Scene& scene =
        LoadSceneJson(R"({"objects": [{"name": "fx", "components": [{"type": "ParticleSystem", "fields": {
        "main": {"duration": 2.5, "loop": false, "startColor": [0, 1, 0, 1], "playOnAwake": false},
        "emission": {"rateOverTime": 3, "bursts": [{"time": 0.5, "count": 7}]},
        "shape": {"shapeType": "Circle", "angle": 12}}}]}]})");
    auto* p = scene.GetRootObjects().front()->GetComponent<ParticleSystem>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->main.duration, 2.5f);
    EXPECT_FALSE(p->main.loop);
    EXPECT_EQ(p->main.startColor, Color::green());
    EXPECT_FALSE(p->isPlaying()) << "playOnAwake off";
    EXPECT_EQ(p->emission.rateOverTime, 3.0f);
    ASSERT_EQ(p->emission.bursts.size(), 1u);
    EXPECT_EQ(p->emission.bursts[0].count, 7);
    EXPECT_EQ(p->shape.shapeType, ParticleSystemShapeType::Circle);
}

}  // namespace
