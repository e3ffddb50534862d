#pragma once
#include "AppFixture.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"

namespace Gravik {

// An app world with the game's input project loaded and the poll installed.
class InputAppTest : public AppTest {
protected:
    static constexpr int kPad = 7;  // the back end's id of a gamepad

    void SetUp() override {
        AppTest::SetUp();
        engine::InputSystem::Reset();
        ASSERT_TRUE(engine::InputSystem::Start());
        engine::InputSystem::Install(world());
    }
    void TearDown() override {
        AppTest::TearDown();
        engine::InputSystem::Reset();
    }

    static void Key(engine::KeyCode key, bool down) {
        engine::InputSystem::Queue(engine::InputEvent::Key(static_cast<int>(key), down));
    }
    static void ConnectPad() {
        engine::InputSystem::Queue(
            engine::InputEvent::PadConnected(kPad, "Pad", "guid", engine::PadStyle::Generic));
    }
    static void PadButton(int element, bool down) {
        engine::InputSystem::Queue(engine::InputEvent::PadButton(kPad, element, down));
    }
    // Left Control held while the key goes down and comes back up over two frames.
    void CtrlPress(engine::KeyCode key) {
        Key(engine::KeyCode::LeftControl, true);
        Key(key, true);
        Step();
        Key(key, false);
        Key(engine::KeyCode::LeftControl, false);
        Step();
    }
};

}  // namespace Gravik
