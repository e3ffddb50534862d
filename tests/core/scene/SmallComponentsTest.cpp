#include <gtest/gtest.h>

#include "EngineTest.h"
#include "core/LifetimeComponents.h"
#include "core/PlacementComponents.h"
#include "core/SetRandomImage.h"
#include "engine/base/Random.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {

void ExpectVector(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(EngineTest, SetRandomImageKeepsItsObjectForDrawsUpToSpawnChance) {
    int kept30 = 0;
    for (int chance : {100, 0, 30}) {
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE("chance " + std::to_string(chance) + " seed " + std::to_string(seed));
            // The same seed gives the component's draw from 1 to 100.
            Rng probe(seed);
            int draw = probe.Range(1, 101);
            Random::InitState(seed);
            SceneObject* object = Make("Decoration");
            object->AddComponent<SetRandomImage>()->SpawnChance = chance;
            Step();
            bool expected = chance == 100 ? true : chance == 0 ? false : draw <= 30;
            EXPECT_EQ(object->activeSelf(), expected);
            if (chance == 30 && expected) ++kept30;
            Object::DestroyImmediate(object);
        }
    }
    // The seeds cover both outcomes of the 30 percent case.
    EXPECT_GT(kept30, 0);
    EXPECT_LT(kept30, 40);
}

TEST_F(EngineTest, DestroyOnStartWithoutDelayDestroysAtTheEndOfTheFirstFrame) {
    SceneObject* object = Make("Flash");
    object->AddComponent<DestroyOnStart>();
    Handle<SceneObject> handle(object);
    EXPECT_TRUE(handle);
    Step();
    EXPECT_FALSE(handle);

    SceneObject* later = Make("Later");
    later->AddComponent<DestroyOnStart>()->Delay = 0.5f;
    Handle<SceneObject> laterHandle(later);
    StepSeconds(0.4f);
    EXPECT_TRUE(laterHandle);
    StepSeconds(0.2f);
    EXPECT_FALSE(laterHandle);
}

TEST_F(EngineTest, UseGlobalScaleAndFixedPositionIgnoreTheirParent) {
    SceneObject* parent = Make("Parent");
    SceneObject* scaled = Make("Scaled", &parent->transform());
    scaled->AddComponent<UseGlobalScale>();
    SceneObject* fixed = Make("Fixed", &parent->transform());
    fixed->transform().SetPosition({1, 2, 0});
    fixed->AddComponent<FixedPosition>();

    parent->transform().SetLocalScale({2, 2, 2});
    for (int frame = 0; frame < 3; ++frame) {
        parent->transform().SetPosition({frame * 3.0f, 0, 0});
        Step();
        ExpectVector(scaled->transform().lossyScale(), {1, 1, 1});
        ExpectVector(fixed->transform().position(), {1, 2, 0});
    }
}

TEST_F(EngineTest, SetStartPositionActsAtTheMomentItsModeNames) {
    SceneObject* manual = Make("Manual");
    auto* manualSetter = manual->AddComponent<SetStartPosition>();
    manualSetter->SetEnabled(false);
    manualSetter->Mode = SetStartPosition::SetMode::Manual;
    manualSetter->StartPosition = {3, 4};
    manualSetter->SetEnabled(true);
    Step(2);
    ExpectVector(manual->transform().position(), {0, 0, 0});
    manualSetter->SetPosition();
    ExpectVector(manual->transform().position(), {3, 4, 0});

    SceneObject* parent = Make("Parent");
    parent->transform().SetPosition({10, 0, 0});
    SceneObject* enabled = Make("Enabled", &parent->transform());
    auto* enabledSetter = enabled->AddComponent<SetStartPosition>();
    enabledSetter->SetEnabled(false);
    enabledSetter->Mode = SetStartPosition::SetMode::WhenEnabled;
    enabledSetter->StartPosition = {1, 1};
    enabledSetter->SetEnabled(true);
    ExpectVector(enabled->transform().localPosition(), {1, 1, 0});
    enabled->transform().SetLocalPosition({5, 5, 5});
    enabledSetter->SetEnabled(false);
    enabledSetter->SetEnabled(true);
    ExpectVector(enabled->transform().localPosition(), {1, 1, 0});

    enabledSetter->Context = SetStartPosition::PositionContext::Global;
    enabledSetter->SetPosition();
    ExpectVector(enabled->transform().position(), {1, 1, 0});
}

TEST_F(EngineTest, FollowTransformNeedsATargetAndFollowsOnlyWhatItIsTold) {
    SceneObject* target = Make("Hero");
    target->transform().SetPosition({4, 5, 0});
    target->transform().SetEulerAngles({0, 0, 30});
    SceneObject* follower = Make("Follower");
    follower->transform().SetPosition({1, 1, 0});
    auto* follow = follower->AddComponent<FollowTransform>();
    follow->FollowPosition = true;
    follow->FollowRotation = true;

    Step();
    ExpectVector(follower->transform().position(), {1, 1, 0});

    follow->Follow(&target->transform(), false, true, nullptr);
    Step();
    ExpectVector(follower->transform().position(), {1, 1, 0});
    EXPECT_NEAR(follower->transform().eulerAngles().z, 30.0f, 1e-3f);

    follow->FollowPosition = true;
    Step();
    ExpectVector(follower->transform().position(), {4, 5, 0});
}

TEST_F(EngineTest, SetParentOnTheFirstFrameResetsLocalPlacement) {
    SceneObject* parent = Make("Parent");
    parent->transform().SetPosition({10, 0, 0});
    SceneObject* child = Make("Child");
    child->transform().SetPosition({3, 3, 0});
    child->transform().SetLocalScale({4, 4, 4});
    child->AddComponent<SetParent>()->ParentName = &parent->transform();
    EXPECT_EQ(child->transform().parent(), nullptr);
    Step();
    EXPECT_EQ(child->transform().parent(), &parent->transform());
    ExpectVector(child->transform().position(), {10, 0, 0});
    ExpectVector(child->transform().localScale(), {1, 1, 1});
}

}  // namespace
