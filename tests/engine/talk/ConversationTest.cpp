/*
 * Plays whole conversations through the talk system and compares lines, replies, quests, variables
 * and events with what the data asks for. StartConversation shows the first line whose condition
 * holds, Continue finishes a line and leads to the next one, to a list of replies or to the end,
 * and Choose takes a reply by its place in the list offered. The recorder gathers events until
 * Take empties it, so a Take before the step under test drops the earlier ones. Variables, quest
 * states and the memory of said lines outlast a conversation and are put back by ResetDatabase.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TalkFixture.h"
#include "engine/base/Log.h"

using namespace engine;
using namespace engine::talk;
using ::testing::ElementsAre;

namespace {

// The smith greets a stranger once; the hammer quest is offered only while unassigned and the
// shop only with ten gold.
const char* const kSmith = R"J({
  "actors": [{"id": 1, "name": "Hero", "player": true}, {"id": 2, "name": "Smith"}],
  "quests": [{"id": 1, "name": "FindHammer", "trackable": true,
              "entries": [{"description": "Find it"}, {"description": "Bring it back"}]}],
  "variables": {"gold": 5, "metSmith": false},
  "conversations": [{"id": 1, "title": "Smith/Greeting", "actor": 2, "conversant": 1, "entries": [
    {"id": 0, "links": [1, 2]},
    {"id": 1, "condition": "not vars.metSmith", "text": "Welcome, stranger.", "script": "vars.metSmith = true",
     "links": [3, 4, 5]},
    {"id": 2, "condition": "vars.metSmith", "text": "Back again?", "links": [3, 4, 5]},
    {"id": 3, "actor": 1, "conversant": 2, "text": "I will find your hammer.",
     "condition": "quest_state('FindHammer') == 'unassigned'",
     "script": "set_quest('FindHammer', 'active'); set_entry('FindHammer', 1, 'active')",
                  "links" : [6]
},
    {"id": 4, "actor": 1, "conversant": 2, "text": "Can I buy something?", "condition": "vars.gold >= 10",
     "links": [7]},
    {"id": 5, "actor": 1, "conversant": 2, "text": "Bye."},
    {"id": 6, "text": "Thank you! You have {$gold} gold."},
    {"id": 7, "text": "Here.", "script": "vars.gold = vars.gold - 10"}
  ]
}]
})J";

// Loads the smith's data into the fixture's system before each test, so every test starts with 5
// gold, an unassigned quest and a smith not yet met. Tests that need other data add a second
// database beside this one.
class ConversationTest : public TalkTest {
protected:
    void SetUp() override {
        TalkTest::SetUp();
        AddDatabase(kSmith);
        // The object has the same name as actor 2, which is how the system finds it and why the
        // events end in Smith.
        smith = Make("Smith");
    }
    SceneObject* smith = nullptr;
};

TEST_F(ConversationTest, FollowsLinksByConditionsRunsScriptsAndRaisesEventsInOrder) {
    ASSERT_TRUE(system->StartConversation("Smith/Greeting"));
    EXPECT_TRUE(system->IsConversationActive());
    system->Continue();
    // With 5 gold the shop reply fails its condition, which leaves the hammer reply at index 0 and
    // Bye at 1.
    ASSERT_EQ(system->CurrentReplies().size(), 2u);
    // The reply's script runs before its line is shown. It sets the quest and then its entry, and
    // each change raises a quest and a tracker event, so that pair stands twice in the list below
    // ahead of the reply's line.
    ASSERT_TRUE(system->Choose(0));
    EXPECT_EQ(system->GetQuestState("FindHammer"), QuestState::Active);
    EXPECT_EQ(system->GetQuestEntryState("FindHammer", 1), QuestState::Active);
    system->Continue();
    system->Continue();
    EXPECT_FALSE(system->IsConversationActive());

    // The actor's object is found by its name when the caller gives none.
    EXPECT_THAT(recorder->Take(),
                ElementsAre("begin:Smith", "line:Welcome, stranger.", "done:Welcome, stranger.",
                            "replies:I will find your hammer.|Bye.", "quest:FindHammer", "tracker",
                            "quest:FindHammer", "tracker", "line:I will find your hammer.",
                            "done:I will find your hammer.", "line:Thank you! You have 5 gold.",
                            "done:Thank you! You have 5 gold.", "end:Smith"));

    // The script's variable and the quest now steer the second visit.
    EXPECT_EQ(system->GetVariable("metSmith"), Value(true));
    // metSmith now rules out entry 1 and lets entry 2 through. The hammer reply is gone because
    // the quest is active, and the shop is still closed at 5 gold, so only Bye is left.
    ASSERT_TRUE(system->StartConversation("Smith/Greeting"));
    system->Continue();
    EXPECT_THAT(recorder->Take(),
                ElementsAre("begin:Smith", "line:Back again?", "done:Back again?", "replies:Bye."));
    // The arguments are the conversation's id and the entry's id. Entry 1 was said on the first
    // visit and is still remembered during the second, while entry 7, the shop's line, was never
    // reached.
    EXPECT_TRUE(system->WasSaid(1, 1));
    EXPECT_TRUE(system->WasSaid(1, 2));
    EXPECT_FALSE(system->WasSaid(1, 7));
}

// 12 gold opens the shop reply, so three replies are offered and index 1 is now the shop, where it
// was Bye with 5 gold. The line that follows runs the script that takes 10, leaving 2.
TEST_F(ConversationTest, ConditionsSeeVariablesSetFromCode) {
    system->SetVariable("gold", Value(12));
    system->StartConversation("Smith/Greeting");
    system->Continue();
    ASSERT_EQ(system->CurrentReplies().size(), 3u);
    system->Choose(1);
    system->Continue();
    system->Continue();
    EXPECT_EQ(system->GetVariable("gold"), Value(2));
}

TEST_F(ConversationTest, StoppingCancelsTheShownLineThenEnds) {
    system->StartConversation("Smith/Greeting");
    recorder->Take();
    system->StopConversation();
    EXPECT_FALSE(system->IsConversationActive());
    // A line that is broken off is reported as cut, not done. The cancel event marks a
    // conversation stopped from outside, and the end event still follows it, so a listener can
    // rely on end alone to clean up.
    EXPECT_THAT(recorder->Take(), ElementsAre("cut:Welcome, stranger.", "cancel:Smith", "end:Smith"));
    // Continue and Choose with nothing running are ignored.
    system->Continue();
    EXPECT_FALSE(system->Choose(0));
    EXPECT_TRUE(recorder->Take().empty());
}

// A listener that starts the next conversation from the end event must not be undone by the
// system finishing the first.
class Chainer : public Behaviour, public TalkListener {
public:
    TalkSystem* system = nullptr;
    int ends = 0;
    void OnTalkEnd(Transform*) override {
        // Only the first end starts a new conversation; without the count, each later end would
        // start yet another.
        if (++ends == 1) system->StartConversation("Smith/Greeting");
    }
};

TEST_F(ConversationTest, AConversationStartedFromTheEndEventRuns) {
    // The listener sits on the system's own object and needs no other registration to hear the end
    // event.
    auto* chainer = system->sceneObject().AddComponent<Chainer>();
    chainer->system = system;
    system->StartConversation("Smith/Greeting");
    system->Continue();
    system->Choose(1);  // Bye.
    // This finishes Bye and raises the end event, so the second conversation starts inside this
    // very call. It has to be still running when the call returns, and it opens with the line for
    // a smith already met.
    system->Continue();
    EXPECT_EQ(chainer->ends, 1);
    ASSERT_TRUE(system->IsConversationActive());
    ASSERT_NE(system->CurrentLine(), nullptr);
    EXPECT_EQ(system->CurrentLine()->text, "Back again?");
}

// An error in a condition counts as a condition not met: vars.missing is nil, reading a field of
// it fails, and entry 1 is passed over for entry 2. An error in a script is only logged, and the
// entry's line is shown all the same.
TEST_F(ConversationTest, ScriptAndConditionErrorsAreLoggedAndTheConversationGoesOn) {
    AddDatabase(R"J({"conversations": [{"id": 9, "title": "Broken", "actor": 2, "entries": [
      {"id": 0, "links": [1, 2]},
      {"id": 1, "condition": "vars.missing.field", "text": "never"},
      {"id": 2, "script": "error('boom')", "text": "still here"}
    ]
}]
})J");
    LogCapture log;
    system->StartConversation("Broken");
    ASSERT_NE(system->CurrentLine(), nullptr);
    EXPECT_EQ(system->CurrentLine()->text, "still here");
    EXPECT_TRUE(log.Contains(LogType::Error, "'Broken' entry 1 condition"));
    EXPECT_TRUE(log.Contains(LogType::Error, "boom"));
}

// A link written as an object can name an entry in another conversation. Entry 0 of Second has no
// text, so the talk runs straight on to its line. The change raises one linked event, with no
// second begin and no end in between.
TEST_F(ConversationTest, LinksIntoAnotherConversationAnnounceTheLink) {
    AddDatabase(R"J({"conversations": [
      {"id": 20, "title": "First", "actor": 2, "entries": [
        {"id": 0, "links": [1]}, {"id": 1, "text": "one", "links": [{"conversation": 21, "entry": 0}]}]},
      {"id": 21, "title": "Second", "actor": 2, "entries": [
        {"id": 0, "links": [1]}, {"id": 1, "text": "two"}]}
    ]})J");
    system->StartConversation("First");
    system->Continue();
    EXPECT_EQ(system->CurrentConversation()->title, "Second");
    system->Continue();
    EXPECT_THAT(recorder->Take(), ElementsAre("begin:Smith", "line:one", "done:one", "linked:Smith",
                                              "line:two", "done:two", "end:Smith"));
}

// Neither entry has text to wait on, so following the links would never come to rest and
// StartConversation would not return. The system gives up after a set number of entries, logs an
// error and leaves no conversation active.
TEST_F(ConversationTest, ALoopOfEmptyEntriesIsStopped) {
    AddDatabase(R"J({"conversations": [{"id": 30, "title": "Loop", "entries": [
        {"id": 0, "links": [1]}, {"id": 1, "links": [0]}]}]})J");
    LogCapture log;
    system->StartConversation("Loop");
    EXPECT_FALSE(system->IsConversationActive());
    EXPECT_TRUE(log.Contains(LogType::Error, "'Loop' passes through more than"));
}

// A title that is not found gives false and a warning, and no begin or end event is raised.
TEST_F(ConversationTest, UnknownTitlesAreRefusedWithAWarning) {
    LogCapture log;
    EXPECT_FALSE(system->StartConversation("Nobody/Here"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "no conversation titled 'Nobody/Here'"));
    EXPECT_TRUE(recorder->Take().empty());
}

// The name has a text for zh-CN itself, but the line only has one for zh, so the lookup falls back
// from the regional code to the bare language. For en neither exists and the default is used.
TEST_F(ConversationTest, LanguageChoosesTranslatedTextsAndNames) {
    AddDatabase(
        R"J({"actors": [{"id": 5, "name": "Sage", "displayName": {"default": "Sage", "zh-CN": "贤者"}}],
      "conversations": [{"id": 40, "title": "Sage", "actor": 5, "entries": [
        {"id": 0, "links": [1]}, {"id": 1, "text": {"default": "Hello", "zh": "你好"}}]}]})J");
    system->SetLanguage("zh-CN");
    system->StartConversation("Sage");
    ASSERT_NE(system->CurrentLine(), nullptr);
    EXPECT_EQ(system->CurrentLine()->text, "你好");
    EXPECT_EQ(system->CurrentLine()->speaker.displayName, "贤者");
    system->SetLanguage("en");
    EXPECT_EQ(system->FindSpeaker(5)->displayName, "Sage");
}

TEST_F(ConversationTest, ResetRestoresInitialValuesAndKeepsTheDatabases) {
    system->StartConversation("Smith/Greeting");
    system->Continue();
    // Taking the hammer reply makes the quest active and the first line has set metSmith, so each
    // value checked after the reset really has something to undo.
    system->Choose(0);
    system->StopConversation();
    system->SetVariable("gold", Value(99));
    system->ResetDatabase();
    EXPECT_EQ(system->GetVariable("gold"), Value(5));
    EXPECT_EQ(system->GetVariable("metSmith"), Value(false));
    EXPECT_EQ(system->GetQuestState("FindHammer"), QuestState::Unassigned);
    EXPECT_FALSE(system->WasSaid(1, 1));
    EXPECT_NE(system->FindConversation("Smith/Greeting"), nullptr);
}

// Setting a state the quest already has succeeds without an event. An entry number beyond the
// quest's two entries, or a quest name no database holds, gives false.
TEST_F(ConversationTest, QuestStatesTrackingAndEvents) {
    recorder->Take();
    EXPECT_TRUE(system->SetQuestState("FindHammer", QuestState::Active));
    EXPECT_TRUE(system->SetQuestState("FindHammer", QuestState::Active));  // unchanged: no event
    EXPECT_FALSE(system->SetQuestEntryState("FindHammer", 3, QuestState::Active));
    EXPECT_TRUE(system->SetQuestTracked("FindHammer", true));
    // Two changes took effect, one of state and one of tracking, and each raises its own event
    // followed by tracker. The repeated state and the refused entry add nothing to the list.
    EXPECT_THAT(recorder->Take(),
                ElementsAre("quest:FindHammer", "tracker", "tracked:FindHammer", "tracker"));
    EXPECT_THAT(system->QuestNames(QuestState::Active), ElementsAre("FindHammer"));
    EXPECT_TRUE(system->QuestNames(QuestState::Success).empty());
    EXPECT_FALSE(system->SetQuestState("NoSuchQuest", QuestState::Active));
}

TEST_F(ConversationTest, TrackingOneQuestAtATimeUntracksTheOthers) {
    AddDatabase(R"J({"quests": [{"id": 2, "name": "Second", "trackable": true}]})J");
    system->trackOneQuestAtATime = true;
    system->SetQuestTracked("FindHammer", true);
    recorder->Take();
    system->SetQuestTracked("Second", true);
    EXPECT_FALSE(system->IsQuestTracked("FindHammer"));
    EXPECT_TRUE(system->IsQuestTracked("Second"));
    // The old quest is released before the new one is tracked, and a single tracker event covers
    // both changes, so a display refreshes once.
    EXPECT_THAT(recorder->Take(), ElementsAre("untracked:FindHammer", "tracked:Second", "tracker"));
}

TEST_F(ConversationTest, PauseStopsTheDialogueClock) {
    SetFrameDelta(0.1f);
    Step(2);
    const double before = system->clock();
    // The frame time is a float added up in a double, so the sum needs a tolerance. While paused
    // nothing is added at all, which is why the check after the five steps can ask for the exact
    // value.
    EXPECT_NEAR(before, 0.2, 1e-4);
    system->Pause();
    Step(5);
    EXPECT_DOUBLE_EQ(system->clock(), before);
    system->Resume();
    Step(1);
    EXPECT_NEAR(system->clock(), before + 0.1, 1e-4);
    EXPECT_THAT(recorder->Take(), ElementsAre("paused", "resumed"));
}

}  // namespace

namespace {

// The test owns this database and the system is only given a pointer to it, so the reset destroys
// it while its line is on show. The next Continue notices the loss, logs it and stops the
// conversation instead of following the link to entry 2. The line's text can still be reported as
// cut, and the dash stands for a conversation without an actor.
TEST_F(ConversationTest, ADatabaseUnloadedMidConversationStopsItCleanly) {
    auto db = Database::FromJson(
        nlohmann::json::parse(R"J({"conversations": [{"id": 50, "title": "Brief", "entries": [
        {"id": 0, "links": [1]}, {"id": 1, "text": "soon gone", "links": [2]}, {"id": 2, "text": "never"}]}]})J"),
        "brief");
    system->AddDatabase(db.get());
    system->StartConversation("Brief");
    recorder->Take();
    db.reset();
    LogCapture log;
    system->Continue();
    EXPECT_FALSE(system->IsConversationActive());
    EXPECT_TRUE(log.Contains(LogType::Error, "a database was unloaded during 'Brief'"));
    EXPECT_THAT(recorder->Take(), ElementsAre("cut:soon gone", "cancel:-", "end:-"));
    // The databases still loaded go on working.
    EXPECT_TRUE(system->StartConversation("Smith/Greeting"));
}

// The sprite is looked for as soon as the database is added, so a wrong path shows up in the log
// before any line needs the portrait.
TEST_F(ConversationTest, AMissingPortraitIsReportedWhenItsDatabaseIsAdded) {
    LogCapture log;
    AddDatabase(R"J({"actors": [{"id": 8, "name": "Ghost", "portrait": "Sprites/NoSuchPortrait"}]})J");
    EXPECT_TRUE(log.Contains(LogType::Error, "actor 'Ghost': no portrait sprite 'Sprites/NoSuchPortrait'"));
}

}  // namespace
