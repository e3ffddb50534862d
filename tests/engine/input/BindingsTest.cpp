/*
 * Exercises how key bindings pass between memory, the player's bindings file and the project's
 * defaults. One test rebinds a key, saves it and checks it after the input system is rebuilt;
 * another feeds in damaged files and expects the defaults plus a copy set aside. The others check
 * that a refused rebinding changes nothing, and that bad project entries are dropped one by one.
 * The fixture's data folder is what links a save to the next start, so tests that write there
 * depend on its state.
 */
#include <gtest/gtest.h>

#include "InputFixture.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"

using namespace engine;

namespace {

// A restart: everything in memory goes, the project and the player's file are read again.
void Restart() {
    // Reset comes first so that Start builds the bindings from disk alone. Binding pointers taken
    // before this call must be looked up again afterwards.
    InputSystem::Reset();
    ASSERT_TRUE(InputSystem::Start());
}

}  // namespace

TEST_F(InputTest, ARemappedBindingSurvivesARestartThroughItsFile) {
    const ActionBinding* dash = player().FirstBinding(Actions::Dash, ControllerType::Keyboard);
    ASSERT_NE(dash, nullptr);
    EXPECT_EQ(dash->elementName, "Space");
    // Rebind takes the element as "LeftShift", while elementName later reads "Left Shift", so the
    // two spellings are not interchangeable in comparisons.
    ASSERT_TRUE(player().Rebind(dash->id, "LeftShift"));
    ASSERT_TRUE(InputSystem::SaveBindings().Ok());
    EXPECT_TRUE(Files::Exists(data_ / InputSystem::BindingsFile));

    Restart();
    InputSystem::Install(world());
    dash = player().FirstBinding(Actions::Dash, ControllerType::Keyboard);
    ASSERT_NE(dash, nullptr);
    EXPECT_EQ(dash->elementName, "Left Shift");
    // The new key drives the action; the old one no longer does.
    Play("1 press key:Space\n2 press key:LeftShift\n");
    // Frame 1 of the script presses Space, the old key, and Dash must stay idle. Frame 2 presses
    // Left Shift and Dash goes down.
    Step();
    EXPECT_FALSE(player().GetButton(Actions::Dash));
    Step();
    EXPECT_TRUE(player().GetButtonDown(Actions::Dash));
    // Bindings the player did not touch are the project's.
    EXPECT_EQ(player().FirstBinding(Actions::Interact, ControllerType::Keyboard)->elementName, "E");

    ASSERT_TRUE(InputSystem::RestoreDefaultBindings().Ok());
    // Restarting again shows that the defaults were restored on disk too: a file still holding the
    // rebinding would bring Left Shift back here.
    Restart();
    EXPECT_EQ(player().FirstBinding(Actions::Dash, ControllerType::Keyboard)->elementName, "Space");
}

TEST_F(InputTest, ABadBindingsFileFallsBackToTheDefaultsAndIsKeptAside) {
    struct Case {
        const char* content;
        const char* mentions;
    };
    // The cases go from the outside in: broken JSON, a wrong type for the list, then an unknown
    // action, element, map and controller. "South" is a pad element, so it is refused for a
    // keyboard.
    const Case cases[] = {
        {"{\"maps\": [", "not valid JSON"},
        {"{\"maps\": 3}", "maps: expected a list"},
        {R"({"maps": [{"player": 0, "controller": "keyboard", "category": 4,
             "bindings": [{"action": "Fly", "element": "Q"}]}]})",
         "maps[0].bindings[0].action: no action is called 'Fly'"},
        {R"({"maps": [{"player": 0, "controller": "keyboard", "category": 4,
             "bindings": [{"action": "Dash", "element": "South"}]}]})",
         "maps[0].bindings[0].element: the keyboard has no element 'South'"},
        {R"({"maps": [{"player": 0, "controller": "mouse", "category": 9, "bindings": []}]})",
         "maps[0]: the project has no such map of player 0"},
        {R"({"maps": [{"player": 0, "controller": "pen", "category": 4, "bindings": []}]})",
         "maps[0].controller: 'pen' is not one of keyboard, mouse, joystick"},
    };
    const auto path = data_ / InputSystem::BindingsFile;
    for (const auto& c : cases) {
        // Each case starts from an empty folder, otherwise the ".corrupt" file of the case before
        // could satisfy the checks below.
        std::filesystem::remove_all(data_.Path());
        std::filesystem::create_directories(data_.Path());
        ASSERT_TRUE(Files::WriteAllText(path, c.content).Ok());
        // The capture has to exist before the restart, because the file is read and its error
        // logged during Start.
        LogCapture log;
        Restart();
        EXPECT_EQ(log.Count(LogType::Error), 1u) << c.content;
        EXPECT_TRUE(log.Contains(LogType::Error, c.mentions)) << log.Messages().front();
        EXPECT_TRUE(log.Contains(LogType::Error, InputSystem::BindingsFile));
        EXPECT_EQ(player().FirstBinding(Actions::Dash, ControllerType::Keyboard)->elementName, "Space");
        // The bad file no longer sits under its own name, and its text must be found unchanged
        // under the ".corrupt" name.
        EXPECT_FALSE(Files::Exists(path));
        auto aside = Files::ReadAllText(data_ / (std::string(InputSystem::BindingsFile) + ".corrupt"));
        ASSERT_TRUE(aside.Ok());
        EXPECT_EQ(aside.Value(), c.content);
    }
}

TEST_F(InputTest, RebindRefusesElementsTheControllerLacks) {
    const ActionBinding* dash = player().FirstBinding(Actions::Dash, ControllerType::Keyboard);
    LogCapture log;
    EXPECT_FALSE(player().Rebind(dash->id, "RightTrigger"));
    // No binding has this id, so the call is refused like the unknown element above, with one
    // warning for each refusal.
    EXPECT_FALSE(player().Rebind(987654, "Q"));
    EXPECT_EQ(log.Count(LogType::Warning), 2u);
    EXPECT_EQ(player().FirstBinding(Actions::Dash, ControllerType::Keyboard)->elementName, "Space");
}

TEST(InputProject, BadEntriesAreLoggedWithTheirPathAndTheRestLoads) {
    InputSystem::Reset();
    LogCapture log;
    // The load succeeds although entries are bad. Indexes in the messages count from 0, so
    // actions[1] is the second "Dash".
    ASSERT_TRUE(InputSystem::LoadProject(R"({
        "categories": [{"id": 4, "name": "Gameplay"}],
        "actions": [{"id": 18, "name": "Dash"}, {"id": 18, "name": "Dash"}, {"name": "Nameless"},
                    {"id": 27, "name": "Move", "type": "stick"}],
        "players": [{"id": 0, "name": "Player0"}],
        "maps": [{"player": 0, "controller": "keyboard", "category": 4,
                  "bindings": [{"action": "Dash", "element": "Space"}, {"action": "Dash", "element": "Nowhere"}]},
                 {"player": 3, "controller": "keyboard", "category": 4, "bindings": []}]
    })",
                                         "project.json"));
    EXPECT_TRUE(
        log.Contains(LogType::Error, "project.json: actions[1]: the action 18 'Dash' is declared twice"));
    EXPECT_TRUE(log.Contains(LogType::Error, "project.json: actions[2].id: missing; the entry is left out"));
    EXPECT_TRUE(log.Contains(
        LogType::Error,
        "project.json: actions[3].type: 'stick' is not one of button, axis; the entry is left out"));
    EXPECT_TRUE(
        log.Contains(LogType::Warning, "maps[0].bindings[1].element: the keyboard has no element 'Nowhere'"));
    EXPECT_TRUE(log.Contains(LogType::Error, "project.json: maps[1].player: no player 3"));
    // Of the four action entries only the first "Dash" is left: the others repeat an id, lack one
    // or have an unknown type.
    ASSERT_EQ(InputSystem::actions().size(), 1u);
    ASSERT_NE(InputSystem::GetPlayer(0), nullptr);
    EXPECT_EQ(InputSystem::GetPlayer(0)->BindingsOf(18).size(), 1u);

    // A text that is not an object fails as a whole, and the actions loaded before are gone
    // afterwards rather than kept.
    EXPECT_FALSE(InputSystem::LoadProject("[]", "list.json"));
    EXPECT_TRUE(log.Contains(LogType::Error, "list.json: not a JSON object"));
    EXPECT_TRUE(InputSystem::actions().empty());
}
