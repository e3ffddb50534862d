#pragma once
#include "../io/TempFolder.h"
#include "EngineTest.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/io/PersistentData.h"

// A world with the game's input project loaded and the poll installed, and a fresh data folder so
// no bindings file of the machine's user is read.
class InputTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::PersistentData::SetFolder(data_.Path());
        engine::InputSystem::Reset();
        ASSERT_TRUE(engine::InputSystem::Start());
        engine::InputSystem::Install(world());
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::InputSystem::Reset();
        engine::PersistentData::SetFolder({});
    }

    engine::Player& player() { return *engine::InputSystem::GetPlayer(0); }

    void Play(std::string_view script) {
        auto parsed = engine::InputScript::Parse(script, "test.input");
        ASSERT_TRUE(parsed.Ok()) << parsed.Error();
        auto played = engine::InputSystem::PlayScript(parsed.Value());
        ASSERT_TRUE(played.Ok()) << played.Error();
    }

    // What the action did in the frame just stepped: D down, H held, U up, - idle.
    std::string Seen(int actionId) {
        std::string s;
        if (player().GetButtonDown(actionId)) s += "D";
        if (player().GetButton(actionId)) s += "H";
        if (player().GetButtonUp(actionId)) s += "U";
        return s.empty() ? "-" : s;
    }

    TempFolder data_;
};

// The game's action ids.
namespace Actions {
constexpr int UI_Back = 16;
constexpr int Interact = 17;
constexpr int Dash = 18;
constexpr int Build_Tower_1 = 21;
constexpr int Move_Vertically = 25;
constexpr int Move_Horizontally = 27;
constexpr int Gameplay = 4;  // category
}  // namespace Actions
