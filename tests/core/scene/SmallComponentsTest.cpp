/*
 * Builds objects that carry one small scene component, runs frames and reads back the transform,
 * sprite or active flag that changed. Fields have to be filled in before the component acts, so
 * the way an object is built depends on that moment: some act during a step, others as soon as
 * they are enabled or activated. The random components are checked against a second generator
 * started from the same seed, so the number and order of their draws is part of what these tests
 * pin down.
 */
#include <gtest/gtest.h>

#include "ExpectNear.h"

#include <string>
#include <vector>

#include "EngineTest.h"
#include "core/scene/LifetimeComponents.h"
#include "core/scene/PlacementComponents.h"
#include "core/scene/RandomFlipXY.h"
#include "core/scene/SetRandomImage.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"

using namespace engine;
using namespace Gravik;

namespace {

// Three sprites of one texture, freed with the fixture.
class SpriteSheet : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The cells start at x = 0, 4 and 8, which together fill the 12 x 4 texture.
        for (int i = 0; i < 3; ++i) sprites.push_back(Sprite::Create(&texture, Rect(i * 4.0f, 0, 4, 4)));
    }
    // The sprites go first, while the texture they were cut from is still alive as a member of the
    // fixture.
    void TearDown() override {
        for (const Handle<Sprite>& sprite : sprites) Object::DestroyImmediate(sprite.get());
        EngineTest::TearDown();
    }

    Texture2D texture{12, 4};
    std::vector<Handle<Sprite>> sprites;
};

TEST_F(SpriteSheet, SetRandomImageKeepsItsObjectForDrawsUpToSpawnChanceAndShowsASprite) {
    int kept30 = 0;
    for (int chance : {100, 0, 30}) {
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE("chance " + std::to_string(chance) + " seed " + std::to_string(seed));
            // The same seed gives the component's draws: from 1 to 100, then the sprite's index.
            Rng probe(seed);
            int draw = probe.Range(1, 101);
            int index = probe.Range(0, 3);
            // Seeded before the object is built, so any other random draw between here and the
            // component's own would shift it away from the probe's numbers.
            Random::InitState(seed);
            SceneObject* object = Make("Decoration");
            auto* image = object->AddComponent<Image>();
            auto* random = object->AddComponent<SetRandomImage>();
            random->SpawnChance = chance;
            random->Image = image;
            random->Sprites = sprites;
            Step();
            // At 30 percent a draw of 30 keeps the object and 31 hides it. The two ends fit the
            // same rule, since a draw from 1 to 100 is always at most 100 and never at most 0.
            bool expected = chance == 100 ? true : chance == 0 ? false : draw <= 30;
            EXPECT_EQ(object->activeSelf(), expected);
            // A hidden object must also leave its image without a sprite.
            EXPECT_EQ(image->sprite, expected ? sprites[index] : Handle<Sprite>());
            if (chance == 30 && expected) ++kept30;
            Object::DestroyImmediate(object);
        }
    }
    // The seeds cover both outcomes of the 30 percent case.
    EXPECT_GT(kept30, 0);
    EXPECT_LT(kept30, 40);
}

TEST_F(SpriteSheet, SetRandomImageWithoutImageOrSpritesKeepsItsObjectAndSaysWhy) {
    // Has to exist before the step, because the warnings are raised while the frame runs.
    LogCapture log;
    SceneObject* noSprites = Make("NoSprites");
    auto* image = noSprites->AddComponent<Image>();
    noSprites->AddComponent<SetRandomImage>()->Image = image;
    SceneObject* noImage = Make("NoImage");
    noImage->AddComponent<SetRandomImage>()->Sprites = sprites;
    Step();
    EXPECT_TRUE(noSprites->activeSelf());
    EXPECT_TRUE(noImage->activeSelf());
    EXPECT_FALSE(image->sprite);
    // The count is a total over both objects: one without sprites, one without an image.
    EXPECT_EQ(log.Count(LogType::Warning), 2u);
}

// Runs every combination of freeze flags over ten seeds. A frozen axis must keep its value and
// must not use up a draw.
TEST_F(EngineTest, RandomFlipXYDrawsEachAxisNotFrozenWhenCreated) {
    struct Case {
        bool freezeX, freezeY;
    };
    int flipped = 0;
    for (Case c : {Case{true, true}, Case{false, false}, Case{true, false}, Case{false, true}}) {
        for (uint32_t seed = 1; seed <= 10; ++seed) {
            SCOPED_TRACE(::testing::Message() << c.freezeX << c.freezeY << " seed " << seed);
            Rng probe(seed);
            bool first = probe.Range(0, 2) == 1;
            bool second = probe.Range(0, 2) == 1;
            Random::InitState(seed);
            // Built inactive, so the freeze flags are set before Awake.
            SceneObject* made = SceneObject::Create("Leaf");
            made->SetActive(false);
            auto* renderer = made->AddComponent<SpriteRenderer>();
            // Both flips start out true, so a drawn false shows up as a change and a frozen axis
            // can be told from one that was written.
            renderer->flipX = true;
            renderer->flipY = true;
            auto* flip = made->AddComponent<RandomFlipXY>();
            flip->FreezeX = c.freezeX;
            flip->FreezeY = c.freezeY;
            made->SetActive(true);  // first activation: Awake
            EXPECT_EQ(renderer->flipX, c.freezeX ? true : first);
            // With X frozen no number is drawn for it, so Y gets the first draw instead of the
            // second.
            EXPECT_EQ(renderer->flipY, c.freezeY ? true : (c.freezeX ? first : second));
            // Adds one for each axis that went from true to false, which proves that the component
            // wrote something over the run.
            flipped += !renderer->flipX + !renderer->flipY;
            Object::DestroyImmediate(made);
        }
    }
    EXPECT_GT(flipped, 0);
}

TEST_F(EngineTest, DestroyOnStartWithoutDelayDestroysAtTheEndOfTheFirstFrame) {
    SceneObject* object = Make("Flash");
    object->AddComponent<DestroyOnStart>();
    // The handle turns false once its object is gone, so it can be tested after the raw pointer
    // has become invalid.
    Handle<SceneObject> handle(object);
    EXPECT_TRUE(handle);
    Step();
    EXPECT_FALSE(handle);

    SceneObject* later = Make("Later");
    later->AddComponent<DestroyOnStart>()->Delay = 0.5f;
    Handle<SceneObject> laterHandle(later);
    // The two steps end at about 0.4 and 0.6 seconds, on either side of the 0.5 second delay, so
    // the test does not depend on the exact frame.
    StepSeconds(0.4f);
    EXPECT_TRUE(laterHandle);
    StepSeconds(0.2f);
    EXPECT_FALSE(laterHandle);
}

// The parent changes after both components are attached, so a correction made only once at the
// start would not pass.
TEST_F(EngineTest, UseGlobalScaleAndFixedPositionIgnoreTheirParent) {
    SceneObject* parent = Make("Parent");
    SceneObject* scaled = Make("Scaled", &parent->transform());
    scaled->AddComponent<UseGlobalScale>();
    SceneObject* fixed = Make("Fixed", &parent->transform());
    fixed->transform().SetPosition({1, 2, 0});
    fixed->AddComponent<FixedPosition>();

    parent->transform().SetLocalScale({2, 2, 2});
    for (int frame = 0; frame < 3; ++frame) {
        // The parent stands at x = 0, 3 and 6 with scale 2. In the last frame the fixed child
        // therefore needs the local position (-2.5, 1, 0) to stay at (1, 2, 0), and the scaled
        // child needs a local scale of 0.5.
        parent->transform().SetPosition({frame * 3.0f, 0, 0});
        Step();
        ExpectNear(scaled->transform().lossyScale(), {1, 1, 1});
        ExpectNear(fixed->transform().position(), {1, 2, 0});
    }
}

TEST_F(EngineTest, SetStartPositionActsAtTheMomentItsModeNames) {
    SceneObject* manual = Make("Manual");
    auto* manualSetter = manual->AddComponent<SetStartPosition>();
    // Disabled while its fields are filled in, so that enabling it again happens with the final
    // mode and position.
    manualSetter->SetEnabled(false);
    manualSetter->Mode = SetStartPosition::SetMode::Manual;
    manualSetter->StartPosition = {3, 4};
    manualSetter->SetEnabled(true);
    Step(2);
    ExpectNear(manual->transform().position(), {0, 0, 0});
    manualSetter->SetPosition();
    ExpectNear(manual->transform().position(), {3, 4, 0});

    SceneObject* parent = Make("Parent");
    parent->transform().SetPosition({10, 0, 0});
    SceneObject* enabled = Make("Enabled", &parent->transform());
    auto* enabledSetter = enabled->AddComponent<SetStartPosition>();
    enabledSetter->SetEnabled(false);
    enabledSetter->Mode = SetStartPosition::SetMode::WhenEnabled;
    enabledSetter->StartPosition = {1, 1};
    enabledSetter->SetEnabled(true);
    // No step comes before this check: in this mode the position is set during the SetEnabled call
    // itself.
    ExpectNear(enabled->transform().localPosition(), {1, 1, 0});
    // Moved away on all three axes, so enabling again has to restore x and y and bring z back to
    // 0.
    enabled->transform().SetLocalPosition({5, 5, 5});
    enabledSetter->SetEnabled(false);
    enabledSetter->SetEnabled(true);
    ExpectNear(enabled->transform().localPosition(), {1, 1, 0});

    enabledSetter->Context = SetStartPosition::PositionContext::Global;
    // The parent stands at x = 10, so the same start position now means world x = 1, where the
    // local context gave 11.
    enabledSetter->SetPosition();
    ExpectNear(enabled->transform().position(), {1, 1, 0});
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

    // Both follow flags are on but there is no target yet, so the follower must stay where it is.
    Step();
    ExpectNear(follower->transform().position(), {1, 1, 0});

    // The call overwrites the flags set above: position following goes off and rotation following
    // stays on.
    follow->Follow(&target->transform(), false, true, nullptr);
    Step();
    ExpectNear(follower->transform().position(), {1, 1, 0});
    EXPECT_NEAR(follower->transform().eulerAngles().z, 30.0f, 1e-3f);

    // The flag can be changed directly afterwards, and the target given to Follow is kept.
    follow->FollowPosition = true;
    Step();
    ExpectNear(follower->transform().position(), {4, 5, 0});
}

TEST_F(EngineTest, SetParentOnTheFirstFrameResetsLocalPlacement) {
    SceneObject* parent = Make("Parent");
    parent->transform().SetPosition({10, 0, 0});
    SceneObject* child = Make("Child");
    child->transform().SetPosition({3, 3, 0});
    child->transform().SetLocalScale({4, 4, 4});
    // ParentName holds a transform pointer, not a name. Attaching the component does not move the
    // child yet; that waits for the step.
    child->AddComponent<SetParent>()->ParentName = &parent->transform();
    EXPECT_EQ(child->transform().parent(), nullptr);
    Step();
    EXPECT_EQ(child->transform().parent(), &parent->transform());
    // The child's old position and its scale of 4 are dropped: it lands on the parent's origin
    // with a local scale of 1.
    ExpectNear(child->transform().position(), {10, 0, 0});
    ExpectNear(child->transform().localScale(), {1, 1, 1});
}

}  // namespace
