/*
 * Checks that conversation state can be written to one JSON text and applied again. Each test
 * starts from the same small world, changes it through the system or by a handwritten save text,
 * and reads back variables, record fields, quest states and spoken entries. A text with a wrong
 * outline is refused whole with one logged error; a wrong part inside a good outline is logged and
 * left out while the rest is applied. Strings in a save are stored as data and not run as Lua.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TalkFixture.h"
#include "engine/base/Log.h"

using namespace engine;
using namespace engine::talk;

namespace {

// The variables cover an integer, a text, a truth value and a fraction; 'hacked' stays false
// unless some Lua from a save has run. Entry 0 of conversation 3 has no text, so entries 1 and 2
// are the ones that can be said.
const char* const kWorld = R"J({
  "actors": [{"id": 1, "name": "Hero", "player": true, "fields": [{"title": "Mood", "value": "calm"}]},
             {"id": 2, "name": "Smith"}],
  "items": [{"id": 1, "name": "GoldKey", "fields": [{"title": "Qty", "value": 0}]}],
  "quests": [{"id": 1, "name": "Hammer", "trackable": true,
              "entries": [{"description": "a"}, {"description": "b"}]},
             {"id": 2, "name": "Other"}],
  "variables": {"gold": 5, "name": "", "flag": false, "ratio": 0.5, "hacked": false},
  "conversations": [{"id": 3, "title": "Hello", "actor": 2, "entries": [
    {"id": 0, "links": [1]}, {"id": 1, "text": "hi", "links": [2]}, {"id": 2, "text": "bye"}]}]
})J";

class SaveDataTest : public TalkTest {
protected:
    void SetUp() override {
        TalkTest::SetUp();
        AddDatabase(kWorld);
    }
};

TEST_F(SaveDataTest, ASaveTextRoundTrips) {
    system->SetVariable("gold", Value(42));
    // Quotes, a line break and letters outside ASCII put the escaping of the save text to work.
    system->SetVariable("name", Value("Grä \"vik\"\n"));
    system->SetVariable("flag", Value(true));
    system->SetVariable("ratio", Value(0.25));
    // This name is not in the database, so the save must carry variables that were created later.
    system->SetVariable("fresh", Value(-7));
    system->SetField(ScriptHost::Record::Item, "GoldKey", "Qty", Value(2));
    system->SetField(ScriptHost::Record::Actor, "Hero", "Mood", Value("angry"));
    system->SetQuestState("Hammer", QuestState::ReturnToNpc);
    system->SetQuestEntryState("Hammer", 2, QuestState::Success);
    system->SetQuestTracked("Hammer", true);
    // The start shows 'hi' (entry 1), the first Continue shows 'bye' (entry 2) and the second ends
    // the conversation, so both lines are said before the save.
    system->StartConversation("Hello");
    system->Continue();
    system->Continue();
    const std::string saved = system->SaveText();

    // Returns to the database's values first, so that the changed values checked below have to
    // come from the save text. Gold being 5 again proves that the reset took place.
    system->ResetDatabase();
    ASSERT_EQ(system->GetVariable("gold"), Value(5));
    ASSERT_TRUE(system->ApplySaveText(saved));

    EXPECT_EQ(system->GetVariable("gold"), Value(42));
    EXPECT_EQ(system->GetVariable("name"), Value("Grä \"vik\"\n"));
    EXPECT_EQ(system->GetVariable("flag"), Value(true));
    EXPECT_EQ(system->GetVariable("ratio"), Value(0.25));
    EXPECT_EQ(system->GetVariable("fresh"), Value(-7));
    EXPECT_EQ(system->GetField(ScriptHost::Record::Item, "GoldKey", "Qty"), Value(2));
    EXPECT_EQ(system->GetField(ScriptHost::Record::Actor, "Hero", "Mood"), Value("angry"));
    EXPECT_EQ(system->GetQuestState("Hammer"), QuestState::ReturnToNpc);
    EXPECT_EQ(system->GetQuestEntryState("Hammer", 1), QuestState::Unassigned);
    EXPECT_EQ(system->GetQuestEntryState("Hammer", 2), QuestState::Success);
    EXPECT_TRUE(system->IsQuestTracked("Hammer"));
    EXPECT_TRUE(system->WasSaid(3, 1));
    EXPECT_TRUE(system->WasSaid(3, 2));
    // Saving the restored state must give the very same text, so the output has to be repeatable
    // for equal state.
    EXPECT_EQ(system->SaveText(), saved);
}

TEST_F(SaveDataTest, ASaveTextHoldingLuaCodeIsKeptAsTextAndRunsNothing) {
    // Pasted into Lua source, several of these strings would close a bracket, a quoted key or a
    // call and then set vars.hacked. They appear as variable names, values, field values, quest
    // states and entry states.
    const std::string attack = R"J({"version": 1,
      "variables": {"name": "]] vars.hacked = true --", "gold": "os.exit(1)",
                      "x\"] = 1; vars.hacked = true; --" : "set_quest('Other', 'success')"
}
, "items" : {"GoldKey" : {"Qty" : "vars.hacked = true"}}, "quests" : {
    "Hammer" : {"state" : "success'); vars.hacked = true; --"}, "Other" : {
        "state" : "active", "entries" : ["vars.hacked = true"]
    }
}
})J";
    LogCapture log;
    ASSERT_TRUE(system->ApplySaveText(attack));

    EXPECT_EQ(system->GetVariable("hacked"), Value(false));
    EXPECT_EQ(system->GetVariable("name"), Value("]] vars.hacked = true --"));
    // Gold was the integer 5 and is now a text: a variable is not tied to the kind it has in the
    // database.
    EXPECT_EQ(system->GetVariable("gold"), Value("os.exit(1)"));
    EXPECT_EQ(system->GetVariable("x\"] = 1; vars.hacked = true; --"),
              Value("set_quest('Other', 'success')"));
    EXPECT_EQ(system->GetField(ScriptHost::Record::Item, "GoldKey", "Qty"), Value("vars.hacked = true"));
    // A state that is not a state name is left out; the quest keeps its value.
    EXPECT_EQ(system->GetQuestState("Hammer"), QuestState::Unassigned);
    // The entry state beside it is not a state name either, yet the quest's own valid state is
    // applied.
    EXPECT_EQ(system->GetQuestState("Other"), QuestState::Active);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "conversation save data: quests[Hammer].state: 'success'); vars.hacked "
                             "= true; --' is not a quest state"));
    // Scripts see the texts as texts.
    ScriptResult seen = system->TestCondition("vars.gold == 'os.exit(1)' and vars.hacked == false", "check");
    EXPECT_TRUE(seen.ok) << seen.error;
    EXPECT_TRUE(seen.value.AsBool());
}

TEST_F(SaveDataTest, AMalformedSaveTextChangesNothing) {
    system->SetVariable("gold", Value(11));
    // The texts are empty, not JSON, not an object, without a version, of version 2, or have a
    // section of the wrong kind. Gold is 11, neither the database's 5 nor the 1 in the texts, so a
    // reset or a half-applied save would both show.
    for (const char* text : {"", "not json", "[1, 2]", "{\"variables\": {\"gold\": 1}}",
                             "{\"version\": 2, \"variables\": {\"gold\": 1}}",
                             "{\"version\": 1, \"variables\": [1]}", "{\"version\": 1, \"quests\": \"x\"}"}) {
        // A new capture for each text keeps the count below to the errors of that text.
        LogCapture log;
        EXPECT_FALSE(system->ApplySaveText(text)) << text;
        EXPECT_EQ(log.Count(LogType::Error), 1u) << text;
        EXPECT_EQ(system->GetVariable("gold"), Value(11)) << text;
    }
}

TEST_F(SaveDataTest, BadPartsAreLeftOutOneByOne) {
    LogCapture log;
    // The call succeeds in spite of the bad parts. Good values beside them are applied: gold, the
    // second entry state of Hammer and the first said entry.
    ASSERT_TRUE(system->ApplySaveText(R"J({"version": 1,
      "variables": {"gold": 8, "bad": [1]},
      "items": {"Nothing": {"Qty": 1}, "GoldKey": {"Qty": {"x": 1}}},
      "quests": {"Ghost": {"state": "active"}, "Hammer": {"entries": ["active", "success", "active"]}},
      "said": {"3": [1, "x"], "three": [1]}})J"));
    EXPECT_EQ(system->GetVariable("gold"), Value(8));
    EXPECT_TRUE(system->GetVariable("bad").IsNil());
    EXPECT_EQ(system->GetQuestEntryState("Hammer", 2), QuestState::Success);
    EXPECT_TRUE(system->WasSaid(3, 1));
    // Each message gives the path to its part. List positions count from 0, so said[3][1] is the
    // "x" in the list of conversation 3.
    for (const char* part : {"variables[bad]: expected a value", "items[Nothing]: no such record",
                             "items[GoldKey][Qty]: expected a value", "quests[Ghost]: no such quest",
                             "quests[Hammer].entries: more entries than the quest has",
                             "said[3][1]: expected an integer", "said[three]: not a conversation id"})
        EXPECT_TRUE(log.Contains(LogType::Error, std::string("conversation save data: ") + part)) << part;
    // Seven parts are wrong and seven messages were looked for, so nothing is reported twice and
    // no good part is reported.
    EXPECT_EQ(log.Count(LogType::Error), 7u);
}

}  // namespace
