/*
 * Drives conversations through the window, speech panels, typewriter, continue button and reply
 * menu, and checks what they show. UiTest wires these by hand: the system points to the window,
 * the window to its panels and menu, and the npc panel to its typewriter and button. Lines travel
 * from the system through the window to a panel, and clicks and chosen replies travel back. Other
 * tests cover the quest tracker, which catches up when a frame is stepped, and the same wiring
 * read from scene JSON.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TalkFixture.h"
#include "engine/talk/TalkUi.h"

using namespace engine;
using namespace engine::talk;
using ::testing::ElementsAre;

namespace {

class UiTest : public TalkTest {
protected:
    void SetUp() override {
        TalkTest::SetUp();
        // Entry 1 names no actor and is spoken by the conversation's actor, Smith. Entries 2 and 3
        // belong to Hero, the player, so they are offered as replies.
        AddDatabase(R"J({"actors": [{"id": 1, "name": "Hero", "player": true}, {"id": 2, "name": "Smith"}],
          "quests": [{"id": 1, "name": "Hammer", "description": "Find the hammer", "trackable": true,
                      "entries": [{"description": "Search the forge"}, {"description": "Bring it back"},
                                  {"description": "Secret"}]},
                     {"id": 2, "name": "Idle", "trackable": true}],
          "conversations": [{"id": 1, "title": "T", "actor": 2, "conversant": 1, "entries": [
            {"id": 0, "links": [1]},
            {"id": 1, "text": "Hé 你好", "links": [2, 3]},
            {"id": 2, "actor": 1, "text": "Yes"},
            {"id": 3, "actor": 1, "text": "No"}]}]})J");
        SceneObject* ui = Make("DialogueUI");
        windowUi = ui->AddComponent<TalkWindow>();
        npc = Make("NpcPanel", &ui->transform())->AddComponent<SpeechPanel>();
        pc = Make("PcPanel", &ui->transform())->AddComponent<SpeechPanel>();
        typer = npc->sceneObject().AddComponent<Typewriter>();
        button = npc->sceneObject().AddComponent<ContinueButton>();
        menu = Make("Menu", &ui->transform())->AddComponent<ReplyMenu>();
        npc->typewriter = typer;
        npc->continueButton = button;
        // The button needs the typewriter too, so that a click can finish the typing before
        // another one moves on.
        button->typewriter = typer;
        windowUi->npcPanel = npc;
        windowUi->playerPanel = pc;
        // The order gives the panel numbers: npc is 0 and pc is 1, which AssignPanel relies on
        // below.
        windowUi->panels = {Handle<SpeechPanel>(npc), Handle<SpeechPanel>(pc)};
        windowUi->replyMenu = menu;
        system->window = windowUi;
        // Each step lasts 0.1 seconds, the figure behind the typing speed used in the typewriter
        // test.
        SetFrameDelta(0.1f);
    }
    TalkWindow* windowUi = nullptr;
    SpeechPanel* npc = nullptr;
    SpeechPanel* pc = nullptr;
    Typewriter* typer = nullptr;
    ContinueButton* button = nullptr;
    ReplyMenu* menu = nullptr;
};

TEST_F(UiTest, TheWindowShowsLinesInTheSpeakersPanelAndOffersReplies) {
    // Entry 0 has no text, so the first line shown is that of entry 1.
    system->StartConversation("T");
    EXPECT_TRUE(windowUi->isOpen());
    EXPECT_TRUE(npc->isOpen());
    EXPECT_TRUE(npc->hasFocus());
    EXPECT_EQ(npc->text, "Hé 你好");
    EXPECT_EQ(npc->portraitName, "Smith");
    EXPECT_EQ(npc->portraitActorName, "Smith");
    EXPECT_FALSE(npc->portraitVisible);
    // The 2 is Smith's actor id and not a panel number.
    EXPECT_EQ(windowUi->LastPanelOf(2), npc);

    // The first press completes the typing, the second moves on.
    button->Click();
    EXPECT_FALSE(typer->IsPlaying());
    EXPECT_EQ(typer->shownText(), "Hé 你好");
    ASSERT_NE(system->CurrentLine(), nullptr);
    button->Click();
    // While the replies wait for a choice, there is no current line.
    EXPECT_EQ(system->CurrentLine(), nullptr);
    EXPECT_TRUE(menu->isOpen());
    ASSERT_EQ(menu->replies.size(), 2u);
    EXPECT_EQ(menu->replies[1].text, "No");

    // Replies count from 0, so this picks "No". Hero speaks it, so it appears in the player's
    // panel and the focus leaves the npc panel.
    ASSERT_TRUE(menu->Choose(1));
    EXPECT_FALSE(menu->isOpen());
    EXPECT_EQ(pc->text, "No");
    EXPECT_FALSE(npc->hasFocus());
    // The chosen entry has no links, so moving on ends the conversation and closes the window with
    // its panels.
    system->Continue();
    EXPECT_FALSE(windowUi->isOpen());
    EXPECT_FALSE(npc->isOpen());
}

TEST_F(UiTest, APanelAssignedToAnActorTakesItsLines) {
    // Sends actor 2, Smith, to panel 1, the player's panel, in place of the npc panel he gets by
    // default.
    windowUi->AssignPanel(2, 1);
    system->StartConversation("T");
    EXPECT_EQ(pc->text, "Hé 你好");
    EXPECT_EQ(npc->text, "");
}

TEST_F(UiTest, TheTypewriterRaisesOneEventPerCharacter) {
    std::vector<std::pair<int, char32_t>> typed;
    typer->characterTyped.Add([&](int i, char32_t c) { typed.emplace_back(i, c); });
    typer->charactersPerSecond = 20.0f;  // two per frame
    typer->Play("Hé 你好");
    // At 0.1 seconds a step, two of the five characters are out after this one. Two more steps
    // would allow six, so the text is then finished.
    Step(1);
    EXPECT_EQ(typer->shownText(), "Hé");
    Step(2);
    EXPECT_FALSE(typer->IsPlaying());
    // The numbers count characters and not UTF-8 bytes: 你 is number 3, although it begins at byte
    // 4.
    EXPECT_THAT(typed, ElementsAre(std::pair{0, U'H'}, std::pair{1, U'é'}, std::pair{2, U' '},
                                   std::pair{3, U'你'}, std::pair{4, U'好'}));
    typer->Play("abc");
    typer->Complete();
    Step(2);
    EXPECT_EQ(typed.size(), 5u);  // a completed text types nothing more
}

TEST_F(UiTest, TheQuestTrackerShowsTrackedActiveQuestsAtTheEndOfTheFrame) {
    SceneObject* trackerObject = Make("Tracker");
    auto* tracker = trackerObject->AddComponent<QuestTracker>();
    SceneObject* model = Make("TrackModel");
    tracker->trackTemplate = model->AddComponent<TrackTemplate>();
    // The model is switched off, yet the track made from it has to be active, as checked further
    // down.
    model->SetActive(false);
    Step(1);
    EXPECT_EQ(tracker->trackCount(), 0u);

    system->SetQuestState("Hammer", QuestState::Active);
    // Entry 1 has succeeded, entry 2 is active and entry 3 stays unassigned, so the track must
    // list the first two and leave out "Secret".
    system->SetQuestEntryState("Hammer", 1, QuestState::Success);
    system->SetQuestEntryState("Hammer", 2, QuestState::Active);
    system->SetQuestTracked("Hammer", true);
    system->SetQuestTracked("Idle", true);  // tracked but not active: not shown
    // The changes alone make no track yet; it appears with the next step.
    EXPECT_EQ(tracker->trackCount(), 0u);
    Step(1);
    ASSERT_EQ(tracker->trackCount(), 1u);
    TrackTemplate* track = tracker->tracks()[0].get();
    EXPECT_EQ(track->description, "Find the hammer");
    EXPECT_THAT(track->entryDescriptions, ElementsAre("Search the forge", "Bring it back"));
    EXPECT_TRUE(track->sceneObject().activeSelf());

    // A quest that is no longer active leaves the tracker at the next step, although the test does
    // not untrack it.
    system->SetQuestState("Hammer", QuestState::Success);
    Step(1);
    EXPECT_EQ(tracker->trackCount(), 0u);
}

}  // namespace

namespace {

// Builds on the plain engine fixture, because the scene brings its own conversation system and
// TalkTest would add a second one.
class SceneUiTest : public EngineTest {};

TEST_F(SceneUiTest, AConversationSetUpInASceneFileTalksThroughItsPanels) {
    // The $ref numbers are component ids, not object ids. The window of object 1 refers to
    // component 20, which comes later in the text, so references may point forward.
    LoadSceneJson(R"J({"objects": [
      {"id": 1, "name": "Talk", "components": [{"type": "Talk.TalkSystem", "fields": {
        "databasePath": "Data/DialogueDatabases/GravikDialogueDatabase", "window": {"$ref": 20}}}]},
      {"id": 2, "name": "DialogueUI", "components": [{"type": "Talk.TalkWindow", "id": 20, "fields": {
          "npcPanel": {"$ref": 30}, "playerPanel": {"$ref": 40}, "replyMenu": {"$ref": 50},
          "panels": [{"$ref": 40}, {"$ref": 30}]}}],
       "children": [
         {"id": 3, "name": "NpcPanel", "components": [{"type": "Talk.SpeechPanel", "id": 30}]},
         {"id": 4, "name": "PcPanel", "components": [{"type": "Talk.SpeechPanel", "id": 40}]},
         {"id": 5, "name": "Menu", "components": [{"type": "Talk.ReplyMenu", "id": 50}]}]}
    ]})J");
    TalkSystem* system = TalkSystem::Instance();
    ASSERT_NE(system, nullptr);
    auto* npc = SceneObject::Find("NpcPanel")->GetComponent<SpeechPanel>();
    auto* menu = SceneObject::Find("Menu")->GetComponent<ReplyMenu>();
    // The title comes from the database named by databasePath in the scene, so the test depends on
    // that data file.
    ASSERT_TRUE(system->StartConversation("Smith/Greeting"));
    EXPECT_EQ(npc->text, "Welcome to the forge, stranger.");
    // This scene lists the player's panel first, so panel 1 is the npc panel, the reverse of the
    // order in UiTest.
    EXPECT_EQ(system->window->PanelAt(1), npc);
    system->Continue();
    ASSERT_TRUE(menu->isOpen());
    EXPECT_EQ(menu->replies.size(), 2u);
}

}  // namespace
