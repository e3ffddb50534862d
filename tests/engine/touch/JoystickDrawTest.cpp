/*
 * Renders a virtual joystick on a headless screen and reads single pixels back to see where the
 * base and the handle land. The fixture ties input to the test world and a pipeline to the window.
 * Each probe steps the world, renders and reads, so touches queued and fields changed before a
 * probe show up in its picture.
 */
#include <gtest/gtest.h>

#include <memory>

#include "EngineTest.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Window.h"
#include "engine/touch/VirtualJoystick.h"

using namespace engine;

namespace {

// A 400 x 300 headless screen, black, with a stick of radius 100 at (200, 150).
class JoystickDrawTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InputSystem::Reset();
        InputSystem::Install(world());
        window = Window::Open({.width = 400, .height = 300, .headless = true});
        ASSERT_TRUE(window);
        Screen::SetSize(400, 300);
        pipeline = std::make_unique<RenderPipeline>(*window);
        pipeline->background = Color::black();
        stick = Make("Stick")->AddComponent<VirtualJoystick>();
        stick->center = {200, 150};
        stick->radius = 100;
        stick->baseColor = Color(1, 1, 1, 0.25f);
        stick->handleColor = Color(1, 0, 0, 1);
        stick->handleSize = 0.3f;
    }
    // The pipeline was built on the window, so it goes first. The screen size is global and is put
    // back for later tests.
    void TearDown() override {
        pipeline.reset();
        window.reset();
        Screen::SetSize(1280, 720);
        EngineTest::TearDown();
        InputSystem::Reset();
    }
    // The pixel at screen (x, y) from the bottom-left after a frame.
    Color32 At(int x, int y) {
        Step();
        pipeline->Render();
        return window->ReadPixels()->GetPixel(x, y);
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<RenderPipeline> pipeline;
    VirtualJoystick* stick = nullptr;
};

TEST_F(JoystickDrawTest, TheBaseAndTheHandleAreDrawnWhereTheStickIsPushed) {
    Color32 c = At(200, 150);
    EXPECT_EQ(c.r, 255) << "the handle rests on the centre";
    EXPECT_EQ(c.g, 0);
    // 70 left of the centre is clear of the handle yet inside the base: alpha 0.25 over black
    // gives 0.25 * 255, about 64.
    c = At(130, 150);
    EXPECT_NEAR(c.g, 64, 2) << "a quarter-white base";
    EXPECT_EQ(At(310, 150), Color32(0, 0, 0, 255)) << "outside the base";

    InputSystem::Queue(InputEvent::Touch(InputEvent::Kind::TouchDown, 0, {280, 150}));
    c = At(280, 150);
    EXPECT_EQ(c.r, 255) << "the handle follows the finger";
    EXPECT_EQ(c.g, 0);
    EXPECT_NEAR(At(200, 150).g, 64, 2) << "the centre shows the base again";

    // The finger is still down here, so the handle would show at (280, 150) if the stick were
    // drawn.
    stick->visible = false;
    EXPECT_EQ(At(280, 150), Color32(0, 0, 0, 255));
    stick->visible = true;
    stick->SetEnabled(false);
    EXPECT_EQ(At(200, 150), Color32(0, 0, 0, 255));
}

}  // namespace
