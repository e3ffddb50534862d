#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "NpcFixture.h"
#include "audio/DialogueEventManager.h"
#include "audio/PlayDialogue.h"
#include "engine/reflect/Json.h"
#include "engine/talk/Database.h"
#include "engine/talk/TalkSystem.h"
#include "scripting/MachineActions.h"
#include "scripting/PushButton2D.h"
#include "services/input/InputManager.h"

using namespace engine;
using namespace Gravik;

namespace {

// The smith says hello the first time and "Back again?" after; the hero's one reply ends it.
const char* const kGreeting = R"J({
  "actors": [{"id": 1, "name": "Gravik", "player": true}, {"id": 2, "name": "Smith"}],
  "variables": {"MetSmith": false},
  "conversations": [{"id": 1, "title": "Smith/Greeting", "actor": 2, "conversant": 1, "entries": [
    {"id": 0, "links": [1, 2]},
    {"id": 1, "condition": "not vars.MetSmith", "text": "Welcome.", "script": "vars.MetSmith = true", "links": [3]},
    {"id": 2, "condition": "vars.MetSmith", "text": "Back again?", "links": [3]},
    {"id": 3, "actor": 1, "conversant": 2, "text": "Goodbye."}]}]
})J";

// A scene that talks (its conversation system with the game's ear beside it) and a smith whose idle
// state offers a button that starts his greeting.
class TalkingNpcTest : public NpcTest {
protected:
    void SetUp() override {
        NpcTest::SetUp();
        SceneObject* manager = Make("Dialogue Manager");
        talk = manager->AddComponent<talk::TalkSystem>();
        manager->AddComponent<GravikDialogueEventManager>();
        database = talk::Database::FromJson(nlohmann::json::parse(kGreeting), "greeting");
        talk->AddDatabase(database.get());
        greeting = std::make_shared<PlayDialogue>();
        greeting->Dialogue = " Smith/Greeting ";
        auto adapter = std::make_shared<MachineActionAdapter>();
        adapter->Action = greeting;
        smith = Guard<IdleBehavior>("Smith", {0, 0}, [&](IdleBehavior& idle) {
            idle.Interactable = true;
            idle.InteractMode = InteractMode::Always;
            idle.OnInteract = adapter;
        });
        Step();
        button = smith->GetInteractButton().GetComponent<PushButton2D>();
    }
    void TearDown() override {
        Object::DestroyImmediate(&talk->sceneObject());
        NpcTest::TearDown();
    }
    // Moves on from the line shown, then takes the one reply and the line it gives.
    void Answer() {
        talk->Continue();
        ASSERT_TRUE(talk->Choose(0));
        talk->Continue();
    }

    talk::TalkSystem* talk = nullptr;
    std::unique_ptr<talk::Database> database;
    std::shared_ptr<PlayDialogue> greeting;
    Npc* smith = nullptr;
    PushButton2D* button = nullptr;
};

// Pressed, the button starts the greeting with gameplay input off until it ends; the conversation
// system's own end cleans up. Pressed again at once, the next greeting waits a second after that.
TEST_F(TalkingNpcTest, TheButtonStartsTheConversationAndTheNextWaitsASecondAfterItsEnd) {
    ASSERT_TRUE(button->TryInteract(nullptr));
    ASSERT_TRUE(talk->IsConversationActive());
    EXPECT_EQ(greeting->Dialogue, "Smith/Greeting") << "trimmed";
    EXPECT_EQ(talk->CurrentLine()->text, "Welcome.");
    EXPECT_TRUE(PlayDialogue::IsPlaying());
    EXPECT_FALSE(InputManager::IsGameplayInputEnabled());
    StepSeconds(1.5f);
    Answer();
    EXPECT_FALSE(talk->IsConversationActive());
    EXPECT_FALSE(PlayDialogue::IsPlaying());
    EXPECT_TRUE(InputManager::IsGameplayInputEnabled());

    ASSERT_FALSE(button->IsPushed()) << "re-armed a second after the press";
    ASSERT_TRUE(button->TryInteract(nullptr));
    EXPECT_FALSE(talk->IsConversationActive()) << "within a second of the last one's end";
    StepSeconds(0.9f);
    EXPECT_FALSE(talk->IsConversationActive());
    StepSeconds(0.2f);
    ASSERT_TRUE(talk->IsConversationActive());
    EXPECT_EQ(talk->CurrentLine()->text, "Back again?");
}

// A conversation that starts while the button re-arms (another's, or a cancelled one's) holds it
// used until a second after its end: the events now come from the conversation system itself.
TEST_F(TalkingNpcTest, AConversationOfTheSystemHoldsTheReArmingButtonUntilASecondAfterItEnds) {
    button->ResetSettings.InteractMode = InteractMode::Always;
    greeting->Dialogue = "Nobody/Says";
    ASSERT_TRUE(button->TryInteract(nullptr)) << "an unknown title cleans up at once";
    EXPECT_TRUE(InputManager::IsGameplayInputEnabled());
    ASSERT_TRUE(talk->StartConversation("Smith/Greeting"));
    StepSeconds(2.0f);
    EXPECT_TRUE(button->IsPushed());
    Answer();
    StepSeconds(0.9f);
    EXPECT_TRUE(button->IsPushed());
    StepSeconds(0.2f);
    EXPECT_FALSE(button->IsPushed());
}

}  // namespace
