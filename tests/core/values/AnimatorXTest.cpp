/*
 * Runs the AnimatorX queries and the culling helper against an animator whose controller is parsed
 * from a short JSON text. The fixture builds the controller, two sprites and a renderer, and
 * leaves the animator in its first state. The tests then drive it by hand with Play and Update, so
 * no frames are stepped and the clip times are exact.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "EngineTest.h"
#include "core/values/AnimatorX.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;
using namespace Gravik;

namespace {

class AnimatorXTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        texture_ = new Texture2D(2, 1);
        frames_[0] = Sprite::Create(texture_, Rect(0, 0, 1, 1));
        frames_[1] = Sprite::Create(texture_, Rect(1, 0, 1, 1));
        // Idle is the first state of layer 0 and therefore the one the animator starts in.
        // ChestOpen does not loop, so it can come to an end after 0.5 seconds.
        controller_ = AnimController::Create(nlohmann::json::parse(R"({
            "parameters": [{"name": "Open", "type": "bool"}],
            "clips": {"ChestOpen": {"length": 0.5, "loop": false}, "ChestIdle": {"length": 2}},
            "layers": [{"states": [{"name": "Idle", "clip": "ChestIdle"}, {"name": "Opened", "clip": "ChestOpen"}]},
                       {"name": "Glow", "states": [{"name": "Shine"}]}]})"),
                                             "chest");
        SceneObject* o = Make("chest");
        renderer_ = o->AddComponent<SpriteRenderer>();
        animator_ = o->AddComponent<Animator>();
        animator_->SetController(controller_);
    }
    // The controller, sprites and texture are raw pointers held by the fixture, so it destroys
    // them itself, the sprites ahead of the texture they use.
    void TearDown() override {
        Object::Destroy(controller_);
        EngineTest::TearDown();
        Object::Destroy(frames_[0]);
        Object::Destroy(frames_[1]);
        Object::Destroy(texture_);
    }
    Texture2D* texture_ = nullptr;
    Sprite* frames_[2] = {};
    AnimController* controller_ = nullptr;
    SpriteRenderer* renderer_ = nullptr;
    Animator* animator_ = nullptr;
};

}  // namespace

TEST_F(AnimatorXTest, StatesParametersAndLengths) {
    EXPECT_TRUE(AnimatorX::HasState(*animator_, Animator::StringToHash("Shine")));  // on layer 1
    EXPECT_FALSE(AnimatorX::HasState(*animator_, Animator::StringToHash("Closed")));
    EXPECT_TRUE(AnimatorX::HasParameter(*animator_, "Open"));
    EXPECT_TRUE(AnimatorX::HasParameter(*animator_, Animator::StringToHash("Open")));
    EXPECT_FALSE(AnimatorX::HasParameter(*animator_, "Close"));
    // A part of the clip name is enough: "Open" finds ChestOpen. "Jump" matches nothing and gives
    // -1.
    EXPECT_FLOAT_EQ(AnimatorX::GetAnimationLength(*animator_, "Open"), 0.5f);
    EXPECT_FLOAT_EQ(AnimatorX::GetAnimationLength(*animator_, "Chest"), 2.0f);  // ChestIdle: the first slot
    EXPECT_EQ(AnimatorX::GetAnimationLength(*animator_, "Jump"), -1.0f);
    LogCapture log;
    // The controller here is a plain one, so the call logs an error and returns -1 even though a
    // ChestOpen clip exists.
    EXPECT_EQ(AnimatorX::GetOverrideAnimationLength(*animator_, "ChestOpen"), -1.0f);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "GetOverrideAnimationLength only works for Animator Override Controllers."));
}

TEST_F(AnimatorXTest, CurrentStateAndPlaying) {
    EXPECT_TRUE(AnimatorX::IsCurrentStateName(*animator_, "Idle"));
    animator_->Play("Opened");
    // Play takes effect at once, without an Update in between.
    EXPECT_TRUE(AnimatorX::IsCurrentState(*animator_, Animator::StringToHash("Opened")));
    EXPECT_FALSE(AnimatorX::IsCurrentStateName(*animator_, "Idle"));
    EXPECT_TRUE(AnimatorX::IsPlaying(*animator_));
    // Advances by the full length of the clip, which ends it because it does not loop.
    animator_->Update(0.5f);
    EXPECT_FALSE(AnimatorX::IsPlaying(*animator_));
    // The last argument is a fraction of the clip, so 0.5 starts it 0.25 seconds in, with half
    // still to play.
    animator_->Play("Opened", 0, 0.5f);
    EXPECT_TRUE(AnimatorX::IsPlaying(*animator_));
}

TEST_F(AnimatorXTest, TryFixCullingShowsThePoseOnlyOnTheFirstFrameAfterReEnabling) {
    // A one-frame sprite clip, so that showing the pose puts frame 0 back on the renderer.
    const_cast<AnimClip*>(animator_->CurrentClip(0))->frames = {Handle<Sprite>(frames_[0])};
    animator_->cullingMode = AnimCulling::CullCompletely;
    // Both variables carry state from one call to the next. Since wasEnabled starts out true, the
    // first row does not count as re-enabling.
    bool wasEnabled = true, cull = true;
    const bool rows[][2] = {// enabled, pose shown this frame
                            {true, false},
                            {false, false},
                            {true, true},
                            {true, false}};
    for (const auto& row : rows) {
        animator_->SetEnabled(row[0]);
        // Frame 1 is put back before each call, so finding frame 0 afterwards means that this call
        // showed the pose.
        renderer_->sprite = Handle<Sprite>(frames_[1]);
        AnimatorX::TryFixCulling(*animator_, wasEnabled, cull);
        EXPECT_EQ(renderer_->sprite.get() == frames_[0], row[1]);
        EXPECT_EQ(wasEnabled, row[0]);
        // The culling mode must read the same after each call, including the one that shows the
        // pose.
        EXPECT_EQ(animator_->cullingMode, AnimCulling::CullCompletely);
    }
}
