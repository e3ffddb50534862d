/*
 * Drives a conversation through its window with key presses and reads the result from the text
 * components and the active state of the panels. The fixture builds the canvas, the window and the
 * talk system by hand and gives them a small database. Each press is spread over frames, because
 * the window reacts to input as frames pass. A second test checks the variables through which
 * dialogue lines learn the bound keys.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "InputAppFixture.h"
#include "audio/DialogueEventManager.h"
#include "audio/DialogueHotkeys.h"
#include "audio/DialoguePanels.h"
#include "engine/reflect/Json.h"
#include "engine/scene/SceneObject.h"
#include "engine/talk/Database.h"
#include "engine/talk/TalkSystem.h"
#include "engine/talk/TalkUi.h"
#include "engine/ui/Text.h"
#include "services/input/InputConsts.h"
#include "services/input/InputManager.h"

using namespace engine;
using namespace Gravik;

namespace {

// Entry 0 has no text and leads straight to entry 1, which names no actor and so is spoken by the
// conversation's own, Smith. Its two links both belong to the player, which makes them replies.
// Entries 2 and 3 link nowhere, so the conversation ends after either.
const char* const kGreeting = R"J({
  "actors": [{"id": 1, "name": "Gravik", "player": true}, {"id": 2, "name": "Smith"}],
  "conversations": [{"id": 1, "title": "Smith/Greeting", "actor": 2, "conversant": 1, "entries": [
    {"id": 0, "links": [1]},
    {"id": 1, "text": "Welcome.", "links": [2, 3]},
    {"id": 2, "actor": 1, "conversant": 2, "text": "Can I help?"},
    {"id": 3, "actor": 1, "conversant": 2, "text": "Goodbye."}]}]
})J";

// The conversation window of a level: one speech panel for both speakers, the replies under it.
class DialogueWindowTest : public InputAppTest {
protected:
    void SetUp() override {
        InputAppTest::SetUp();
        SceneObject* canvas = Make("DialogueCanvas");
        // The panels are children of the canvas that holds the components, so hiding one leaves
        // the components active.
        speech = Make("Speech", &canvas->transform());
        replies = Make("Responses", &canvas->transform());
        panel = canvas->AddComponent<GravikUISubtitlePanel>();
        panel->Panel = speech;
        panel->NameText = Make("Name", &speech->transform())->AddComponent<Text>();
        panel->LineText = Make("Line", &speech->transform())->AddComponent<Text>();
        menu = canvas->AddComponent<GravikUIResponseMenu>();
        menu->Panel = replies;
        menu->RepliesText = Make("Replies", &replies->transform())->AddComponent<Text>();
        auto* window = canvas->AddComponent<talk::TalkWindow>();
        window->npcPanel = panel;
        window->playerPanel = panel;
        window->replyMenu = menu;
        SceneObject* manager = Make("Dialogue Manager");
        talk = manager->AddComponent<talk::TalkSystem>();
        talk->window = window;
        manager->AddComponent<DialogueEventManager>();
        database = talk::Database::FromJson(nlohmann::json::parse(kGreeting), "greeting");
        // The talk system gets a raw pointer while the fixture keeps ownership, so the database
        // has to outlive it.
        talk->AddDatabase(database.get());
        Step();
    }
    // The talk system goes first, while the database it points to is still alive: members are
    // destroyed after TearDown.
    void TearDown() override {
        Object::DestroyImmediate(&talk->sceneObject());
        InputAppTest::TearDown();
    }
    // The release gets a frame of its own, so a second press of the same key counts as new.
    void Press(KeyCode key) {
        Key(key, true);
        Step();
        Key(key, false);
        Step();
    }

    SceneObject* speech = nullptr;
    SceneObject* replies = nullptr;
    GravikUISubtitlePanel* panel = nullptr;
    GravikUIResponseMenu* menu = nullptr;
    talk::TalkSystem* talk = nullptr;
    std::unique_ptr<talk::Database> database;
};

// The panel shows who speaks and what; Enter moves on, but not in the frame the line or the
// replies came up; down marks the next reply and Enter takes it; the end hides the window.
TEST_F(DialogueWindowTest, ShowsTheLineAndTheRepliesAndTheKeysMoveThroughThem) {
    EXPECT_FALSE(speech->activeSelf());
    ASSERT_TRUE(talk->StartConversation("Smith/Greeting"));
    EXPECT_TRUE(speech->activeSelf());
    EXPECT_EQ(panel->NameText->text(), "Smith");
    EXPECT_EQ(panel->LineText->text(), "Welcome.");

    Press(KeyCode::Return);
    ASSERT_TRUE(replies->activeSelf()) << "one press moved on once, and took no reply";
    EXPECT_EQ(menu->RepliesText->text(), "> Can I help?\n   Goodbye.");
    Press(KeyCode::S);
    EXPECT_EQ(menu->RepliesText->text(), "   Can I help?\n> Goodbye.");
    Press(KeyCode::S);
    // The index counts from 0, so 1 is "Goodbye."; the mark does not wrap to the top.
    EXPECT_EQ(menu->selected(), 1u) << "the last reply stays marked";
    // The chosen reply is then shown as a line in the shared panel, so the name changes to the
    // player's.
    Press(KeyCode::Return);
    EXPECT_FALSE(replies->activeSelf());
    EXPECT_EQ(panel->LineText->text(), "Goodbye.");
    EXPECT_EQ(panel->NameText->text(), "Gravik");
    Press(KeyCode::Return);
    EXPECT_FALSE(talk->IsConversationActive());
    EXPECT_FALSE(speech->activeSelf());
}

// Lines that name the dash and recall controls read them from two variables kept up to date.
TEST_F(DialogueWindowTest, LinesNamingTheControlsReadTheKeysBoundToThem) {
    talk->sceneObject().AddComponent<DialogueHotkeys>();
    Step();
    EXPECT_EQ(talk->GetVariable("HotKeyDash").AsText(), InputManager::GetHotKey(InputConsts::Action::Dash));
    EXPECT_EQ(talk->GetVariable("HotKeyDash").AsText(), "Space");
    EXPECT_EQ(talk->GetVariable("HotKeyRecall").AsText(), "R");
}

}  // namespace
