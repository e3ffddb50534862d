/*
 * Checks the script language in two stages. Parse looks at the form of each line and refuses bad
 * ones by line number; PlayScript then resolves action names against the loaded project and the
 * bindings of player 0. Scripts that pass both are stepped through the world, and actions, keys,
 * mouse and touches are compared with the state expected in each frame. The last test keeps error
 * texts short however long the input is.
 */
#include <gtest/gtest.h>

#include "InputFixture.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Time.h"

using namespace engine;

TEST_F(InputTest, ScriptedInputReachesHeldDownAndUpInItsFrames) {
    Play(R"(# frame verb target
            3 press Dash
            5 release Dash
            7 press key:E        # Interact's key, tapped within one frame
            7 release key:E
            9 press Move_Horizontally-
            10 release Move_Horizontally-
            )");
    struct Frame {
        int frame;
        const char* dash;
        const char* interact;
        float horizontal;
    };
    // Dash is pressed in frame 3 and released in 5, giving DH, H, U. Interact is pressed and
    // released within frame 7, so its release shows in frame 8 and the tap is not lost.
    const Frame frames[] = {
        {1, "-", "-", 0}, {2, "-", "-", 0},  {3, "DH", "-", 0}, {4, "H", "-", 0},  {5, "U", "-", 0},
        {6, "-", "-", 0}, {7, "-", "DH", 0}, {8, "-", "U", 0},  {9, "-", "-", -1}, {10, "-", "-", 0},
    };
    for (const auto& f : frames) {
        Step();
        // The table and the script are only comparable while the world's frame count matches the
        // row, so a mismatch stops the test.
        ASSERT_EQ(Time::frameCount(), f.frame);
        EXPECT_EQ(Seen(Actions::Dash), f.dash) << "frame " << f.frame;
        EXPECT_EQ(Seen(Actions::Interact), f.interact) << "frame " << f.frame;
        EXPECT_EQ(player().GetAxisRaw(Actions::Move_Horizontally), f.horizontal) << "frame " << f.frame;
        // The keys themselves, as the direct reads see them.
        EXPECT_EQ(Input::GetKey(KeyCode::Space), std::string(f.dash).find('H') != std::string::npos);
        EXPECT_EQ(Input::GetKeyDown(KeyCode::E), f.frame == 7);
        // The script named only the negative pole of the axis; here it turns out to be the A key
        // that is held.
        EXPECT_EQ(Input::GetKey(KeyCode::A), f.frame == 9);
    }
}

TEST_F(InputTest, HoldTimeCountsWhileHeldAndStaysForTheReleaseFrame) {
    // A fixed frame length makes the hold times predictable.
    SetFrameDelta(0.1f);
    Play("2 press Dash\n5 release Dash\n");
    // The press in frame 2 starts at 0, then each frame adds 0.1. Release frame 5 still reads 0.3,
    // so code reacting to the release can see how long the hold was; frame 6 is back at 0.
    const float expected[] = {0.0f, 0.0f, 0.1f, 0.2f, 0.3f, 0.0f};  // frames 1 to 6
    for (int frame = 1; frame <= 6; ++frame) {
        Step();
        EXPECT_NEAR(player().GetButtonTimePressed(Actions::Dash), expected[frame - 1], 1e-4)
            << "frame " << frame;
        EXPECT_NEAR(InputSystem::keyboard().GetButtonTimePressedById(static_cast<int>(KeyCode::Space)),
                    expected[frame - 1], 1e-4)
            << "frame " << frame;
    }
}

TEST_F(InputTest, ScriptMovesTheMouseScrollsAndTouches) {
    Play(R"(1 mouse 100 50
            1 scroll 2
            2 touch 0 down 10 20
            3 touch 0 move 15 20
            5 touch 0 up
            )");
    Step();
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 50, 0));
    EXPECT_EQ(Input::GetAxisRaw("Mouse ScrollWheel"), 2.0f);
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 2));
    EXPECT_EQ(Input::touchCount(), 0);
    // One phase for each of frames 2 to 5. The script has no line for frame 4, so the resting
    // finger reports Stationary there.
    const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary,
                                 TouchPhase::Ended};
    for (TouchPhase phase : phases) {
        Step();
        EXPECT_EQ(Input::GetAxisRaw("Mouse ScrollWheel"), 0.0f) << "the wheel rests between turns";
        // The touch is still listed in the frame it ends and is gone only in the next.
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).phase, phase);
    }
    // The "up" line has no coordinates, so the touch ends where the last move left it.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(15, 20));
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(InputScript, BadLinesAreRefusedNamingTheLine) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    const Case cases[] = {
        {"3 press", "test.input:1: 'press' takes the form"},
        {"0 press Dash", "test.input:1: '0' is not a frame number"},
        {"x press Dash", "'x' is not a frame number"},
        {"# fine\n4 press key:Spaceship", "test.input:2: no key is called 'Spaceship'"},
        {"4 press mouse:Wheel", "the mouse has no button 'Wheel'"},
        {"4 hold Dash", "unknown verb 'hold'"},
        {"4 mouse 1", "'mouse' takes the form"},
        {"4 scroll up", "'up' is not a number"},
        {"4 touch 0 tap", "not 'tap'"},
        {"4 touch 0 down 1", "'touch' takes the form"},
        {"4 press +", "an action needs a name"},
        {"1 hold A\n2 hold B\n3 hold C", "(and 2 more bad lines)"},
    };
    for (const auto& c : cases) {
        auto r = InputScript::Parse(c.text, "test.input");
        ASSERT_FALSE(r.Ok()) << c.text;
        EXPECT_NE(r.Error().find(c.mentions), std::string::npos) << r.Error();
    }
}

// Parse accepts any well-formed action name, so both texts must parse and fail only when played.
TEST_F(InputTest, PlayingAScriptChecksItsActionsAgainstTheBindings) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    const Case cases[] = {
        {"1 press Dash\n2 press Fly", "test.input:2: no input action is called 'Fly'"},
        // Dash is a button: nothing is bound to its negative pole.
        {"1 press Dash-", "test.input:1: no key or mouse button of player 0 is bound to 'Dash-'"},
    };
    for (const auto& c : cases) {
        auto parsed = InputScript::Parse(c.text, "test.input");
        ASSERT_TRUE(parsed.Ok()) << parsed.Error();
        auto played = InputSystem::PlayScript(parsed.Value());
        ASSERT_FALSE(played.Ok());
        EXPECT_NE(played.Error().find(c.mentions), std::string::npos) << played.Error();
    }
}

TEST_F(InputTest, ABadTokenIsQuotedAsABoundedEscapedExcerpt) {
    const std::string huge = std::string(1 << 20, 'k') + "\xff\n";
    // The long token stands in turn for a key name, a verb, a frame number and a scroll amount,
    // since each has its own message.
    const std::string parseCases[] = {"4 press key:" + huge, "4 " + huge, huge + " press Dash",
                                      "4 scroll " + huge};
    for (const std::string& text : parseCases) {
        auto r = InputScript::Parse(text, "test.input");
        ASSERT_FALSE(r.Ok());
        EXPECT_LT(r.Error().size(), 300u) << r.Error().substr(0, 300);
        EXPECT_NE(r.Error().find("test.input:1: "), std::string::npos) << r.Error().substr(0, 300);
        // The excerpt is cut inside the run of letters and marked with dots.
        EXPECT_NE(r.Error().find("kkk..."), std::string::npos) << r.Error().substr(0, 300);
    }
    // A short token keeps its whole text, with what is not printable escaped.
    auto escaped = InputScript::Parse("4 \x01\xff", "test.input");
    ASSERT_FALSE(escaped.Ok());
    EXPECT_NE(escaped.Error().find("unknown verb '\\x01\\xff'"), std::string::npos) << escaped.Error();

    // An overlong action name is well formed, so the same limit has to hold for the message from
    // PlayScript.
    auto parsed = InputScript::Parse("1 press " + std::string(1 << 20, 'a'), "test.input");
    ASSERT_TRUE(parsed.Ok());
    auto played = InputSystem::PlayScript(parsed.Value());
    ASSERT_FALSE(played.Ok());
    EXPECT_LT(played.Error().size(), 300u);
    EXPECT_NE(played.Error().find("no input action is called 'aaa"), std::string::npos);
}
