/*
 * Tests visual helpers on small scenes built in code: turning, sprite choice by angle, fading, the
 * drop tween and camera effects. Most tests set up components, let simulated time pass and compare
 * transforms or renderer state with values worked out from the configured speed or duration.
 * Tolerances are wide while a motion is under way and tight or exact once it has ended.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineTest.h"
#include "engine/camfx/CameraEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"
#include "fx/CameraEffectsUtility.h"
#include "fx/DirectionalSpriteSwap.h"
#include "fx/FadeSpriteRenderer.h"
#include "fx/LookAt2D.h"
#include "fx/Rotate.h"
#include "fx/TweenUtility.h"

using namespace engine;
using namespace Gravik;

namespace {

using EffectsTest = EngineTest;

// Folds angles above 180 into negative ones, so 330 reads as -30 and a small clockwise overshoot
// past 0 stays near 0 in comparisons.
float AngleZ(const Transform& t) {
    float z = t.eulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
}

TEST_F(EffectsTest, LookAtTurnsAtItsSpeedOrAtOnce) {
    SceneObject* target = Make("Target");
    // Straight above both lookers, which stand at the origin, so facing it means a turn of 90
    // degrees.
    target->transform().SetPosition({0, 5, 0});
    SceneObject* slow = Make("Slow");
    auto* slowLook = slow->AddComponent<LookAt2D>();
    slowLook->Speed = 60.0f;
    SceneObject* fast = Make("Fast");
    auto* fastLook = fast->AddComponent<LookAt2D>();
    fastLook->Instant = true;
    Step();
    slowLook->LookAtTarget(target->transform());
    fastLook->LookAtTarget(target->transform());
    EXPECT_NEAR(AngleZ(fast->transform()), 90.0f, 0.01f);
    StepSeconds(0.5f);
    // 60 degrees per second for 0.5 s gives 30.
    EXPECT_NEAR(AngleZ(slow->transform()), 30.0f, 2.0f);
    StepSeconds(2.0f);
    // After 2.5 s in all the speed would allow 150 degrees, so this shows the turn stops at the
    // target.
    EXPECT_NEAR(AngleZ(slow->transform()), 90.0f, 0.01f);
}

TEST_F(EffectsTest, ADirectionalSpriteShowsItsTurnMirroringTheLeftSide) {
    SceneObject* turret = Make("Turret");
    auto* renderer = turret->AddComponent<SpriteRenderer>();
    auto* swap = turret->AddComponent<DirectionalSpriteSwap>();
    Sprite right, up, down;
    swap->Right = &right;
    swap->Up = &up;
    swap->Down = &down;
    struct Case {
        float angle;
        const Sprite* sprite;
        bool flip;
    };
    // The left side has no sprite of its own: 170 uses the right one flipped. 260 is the same
    // direction as -100 and so counts as down, while -30 is still nearest to right.
    const Case cases[] = {{10, &right, false},
                          {80, &up, false},
                          {170, &right, true},
                          {260, &down, false},
                          {-30, &right, false}};
    for (const Case& c : cases) {
        turret->transform().SetRotation(Quaternion::Euler(0, 0, c.angle));
        swap->UpdateSprite();
        EXPECT_EQ(renderer->sprite.get(), c.sprite) << c.angle;
        EXPECT_EQ(renderer->flipX, c.flip) << c.angle;
    }
}

TEST_F(EffectsTest, RotateSpinsClockwiseFromItsStartAngle) {
    SceneObject* blade = Make("Blade");
    // Inactive until its fields are set, so the custom start angle is in place when the component
    // wakes.
    blade->SetActive(false);
    auto* rotate = blade->AddComponent<Rotate>();
    rotate->CustomStartRotation = true;
    rotate->StartRotationZ = 45.0f;
    rotate->Speed = 90.0f;
    blade->SetActive(true);
    Step();
    StepSeconds(0.5f);
    // 45 - 90 * 0.5 = 0; a counterclockwise spin would end at 90 instead.
    EXPECT_NEAR(AngleZ(blade->transform()), 0.0f, 3.0f);
}

TEST_F(EffectsTest, FadeSpriteRendererFadesItsSpritesToTheTargetColour) {
    SceneObject* corpse = Make("Corpse");
    auto* body = corpse->AddComponent<SpriteRenderer>();
    // The head is a child object, so the fade has to reach renderers below the component's own
    // object too.
    auto* head = Make("Head", &corpse->transform())->AddComponent<SpriteRenderer>();
    corpse->AddComponent<FadeSpriteRenderer>()->FadeDuration = 0.5f;
    // Half of the fade time, so alpha should be near the middle; the wide band leaves the exact
    // curve open.
    StepSeconds(0.25f);
    EXPECT_GT(body->color.a, 0.2f);
    EXPECT_LT(body->color.a, 0.8f);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(body->color.a, 0.0f);
    EXPECT_FLOAT_EQ(head->color.a, 0.0f);
}

TEST_F(EffectsTest, ADropFliesInAnArcInFrontOfEverythingAndLandsAsItWas) {
    SceneObject* coin = Make("Coin");
    coin->SetLayer(17);
    auto* sprite = coin->AddComponent<SpriteRenderer>();
    sprite->sortingLayerName = "Entities";
    sprite->sortingOrder = 3;
    bool landed = false, falling = false;
    // The 0.2 is a delay before the flight: the check at 0.1 s still finds the old layer, though
    // the scale drops to zero at once.
    TweenUtility::PlayDropAnimation(
        *coin, {4, 0, 0}, 0.2f, [&landed](SceneObject&) { landed = true; },
        [&falling](SceneObject&) { falling = true; });
    EXPECT_EQ(coin->transform().localScale(), Vector3::zero());
    StepSeconds(0.1f);
    EXPECT_EQ(coin->layer(), 17);  // not yet flying
    std::vector<float> heights;
    // The frame limit makes a drop that never lands fail at the assertion below instead of looping
    // forever.
    for (int frame = 0; frame < 60 && !landed; ++frame) {
        Step();
        heights.push_back(coin->transform().position().y);
        // Above 0.5 the coin is surely in flight. The landing frame is left out because the
        // original layer and sorting are back by then.
        if (!landed && heights.back() > 0.5f) {
            EXPECT_EQ(coin->layer(), 0);
            EXPECT_EQ(sprite->sortingLayerName, "Foreground");
            EXPECT_EQ(sprite->sortingOrder, 1100);
        }
    }
    ASSERT_TRUE(landed);
    EXPECT_TRUE(falling);
    float peak = 0.0f;
    for (float h : heights) peak = std::max(peak, h);
    EXPECT_NEAR(peak, 2.0f, 0.1f);  // midway height 0, plus 2
    // Compared exactly: the landing must set the target position and full scale, not merely come
    // close.
    EXPECT_EQ(coin->transform().position(), Vector3(4, 0, 0));
    EXPECT_EQ(coin->transform().localScale(), Vector3::one());
    EXPECT_EQ(coin->layer(), 17);
    EXPECT_EQ(sprite->sortingLayerName, "Entities");
    EXPECT_EQ(sprite->sortingOrder, 3);
}

TEST_F(EffectsTest, CameraEffectsGoOnTheMainCamera) {
    SceneObject* camera = Make("Main Camera");
    // The effect calls below name no camera, so they have to find this one as the main camera.
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>();
    CameraEffectsUtility::EarthQuakeShake(0.3f, 15.0f, 1.0f);
    CameraEffectsUtility::Hit(Color(1, 0, 0, 0.5f), 0.2f);
    // The object started with only a Camera, so both effects must have been added by the calls.
    const auto* shake = camera->GetComponent<ScreenShake>();
    ASSERT_NE(shake, nullptr);
    EXPECT_TRUE(shake->enabled());
    EXPECT_FLOAT_EQ(shake->speed, 15.0f);
    EXPECT_NE(camera->GetComponent<HitFlash>(), nullptr);
    Step(3);
    EXPECT_NE(shake->Offset(), Vector2::zero());
}

}  // namespace
