/*
 * Checks how a talk database is read from JSON, what is reported when the data is wrong, and that
 * the game's own database loads and plays. Faults are handled at three levels: an unknown key
 * gives a warning and the record stays, a missing or malformed value gives an error and drops the
 * record, and a reference to something that does not exist is left for Check to find after
 * loading. Messages begin with the file's name and the path to the field, and the tests compare
 * them closely.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../assets/ContentFolder.h"
#include "TalkFixture.h"
#include "engine/assets/Resources.h"
#include "engine/base/Log.h"

using namespace engine;
using namespace engine::talk;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

TEST(DatabaseFileTest, ReadsEveryKindOfRecord) {
    auto db = Database::FromJson(nlohmann::json::parse(R"J({
      "actors": [{"id": 1, "name": "Smith", "portrait": "Sprites/Smith", "displayName": {"default": "Smith", "zh-CN": "铁匠"},
                  "fields": [{"title": "Right Actor", "value": 2, "type": "actor"}, {"title": "Voice", "value": "v1"}]}],
      "items": [{"id": 4, "name": "Key", "fields": [{"title": "Qty", "value": 1}]}],
      "quests": [{"id": 2, "name": "Q", "state": "grantable", "trackable": true,
                  "entries": [{"description": "one", "state": "active"}]}],
      "variables": {"a": 1, "b": 1.5, "c": "x", "d": true, "e": null},
      "conversations": [{"id": 7, "title": "T", "actor": 1, "start": 3, "entries": [
        {"id": 3, "links": [5, {"conversation": 7, "entry": 5}]},
        {"id": 5, "text": {"default": "hi", "zh": "你好"}, "sequence": "A()", "condition": "true", "script": "x = 1"}]
}]
})J"),
                                 "inline");
    ASSERT_EQ(db->actors.size(), 1u);
    EXPECT_EQ(db->actors[0].displayName.In("zh-CN"), "铁匠");
    EXPECT_EQ(db->actors[0].fields.list[0].title, "Right Actor");  // file order is kept
    EXPECT_EQ(db->actors[0].fields.Find("Right Actor")->value, Value(2));
    EXPECT_EQ(db->actors[0].fields.Find("Right Actor")->type, "actor");
    EXPECT_EQ(db->FindItem("Key")->fields.Find("Qty")->value, Value(1));
    EXPECT_EQ(db->FindQuest("Q")->state, QuestState::Grantable);
    // The quest has no title in the data, so its name stands in.
    EXPECT_EQ(db->FindQuest("Q")->title.text, "Q");
    EXPECT_EQ(db->FindQuest("Q")->entries[0].state, QuestState::Active);
    EXPECT_EQ(db->variables.at("b"), Value(1.5));
    // A variable written as null is still present, holding nil; at() would throw if it had been
    // left out.
    EXPECT_TRUE(db->variables.at("e").IsNil());
    const Conversation* c = db->FindConversation("T");
    ASSERT_NE(c, nullptr);
    // The start key picks the first entry, so a conversation need not have an entry 0.
    EXPECT_EQ(c->StartEntry()->id, 3);
    // A link may be a bare entry number within the same conversation or an object naming both
    // conversation and entry. This one is the object form.
    EXPECT_EQ(c->StartEntry()->links[1].conversation, 7);
    // There is no text for zh-TW, so the one for zh is used rather than the default.
    EXPECT_EQ(c->FindEntry(5)->text.In("zh-TW"), "你好");
    EXPECT_TRUE(db->Check().empty());
}

// The second link is a text where a number or an object is needed. That one value drops the whole
// conversation it belongs to, while the actor read from the same file is kept. The single error
// gives the file and then the path down to the link, with places counted from 0.
TEST(DatabaseFileTest, AMalformedFileNamesTheFileAndTheFieldAndKeepsTheRest) {
    ContentFolder content;
    content.Write("Resources/Data/Bad.json", R"J({"$type": "Talk.Database",
      "actors": [{"id": 1, "name": "A"}],
      "conversations": [{"id": 1, "title": "T", "entries": [{"id": 0, "links": [1, "two"]}]}]})J");
    LogCapture log;
    auto* db = Resources::Load<Database>("Data/Bad");
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->actors.size(), 1u);
    EXPECT_TRUE(db->conversations.empty());
    ASSERT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_THAT(log.Messages(LogType::Error)[0],
                HasSubstr("Resources/Data/Bad.json: conversations[0].entries[0].links[1]"));
}

// The unknown key is ignored, so the entry loads without a condition and its script is still read.
// The warning is compared as a whole list, so a second warning would fail the test too.
TEST(DatabaseFileTest, AMisspeltKeyWarnsAndTheRestLoads) {
    LogCapture log;
    auto db = Database::FromJson(nlohmann::json::parse(R"J({"conversations": [{"id": 1, "title": "T",
        "entries": [{"id": 0, "condtion": "x", "script": "y = 1"}]}]})J"),
                                 "inline");
    ASSERT_EQ(db->conversations.size(), 1u);
    EXPECT_EQ(db->conversations[0].entries[0].script, "y = 1");
    EXPECT_EQ(log.Messages(LogType::Warning),
              std::vector<std::string>{
                  "inline: conversations[0].entries[0].condtion: Talk.Entry has no field 'condtion'"});
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

// Each case has one fault: a missing id, a translated text without a default, a number where a
// title belongs, and an unknown quest state. The record must be dropped with exactly one error,
// and a number is not turned into a text.
TEST(DatabaseFileTest, MissingAndMalformedValuesAreErrorsWithTheirPath) {
    struct Case {
        const char* file;
        const char* error;
    };
    for (
        const Case& c :
        {Case{R"J({"conversations": [{"title": "T", "entries": []}]})J", "conversations[0].id: missing"},
         Case{
             R"J({"conversations": [{"id": 1, "title": "T", "entries": [{"id": 0, "text": {"zh": "x"}}]}]})J",
             "conversations[0].entries[0].text: a translated text needs a \"default\""},
         Case{R"J({"conversations": [{"id": 1, "title": 5, "entries": []}]})J",
              "conversations[0].title: expected a text, found an integer"},
         Case{R"J({"quests": [{"id": 1, "name": "Q", "state": "done"}]})J",
              "quests[0].state: 'done' is not a quest state"}}) {
        LogCapture log;
        auto db = Database::FromJson(nlohmann::json::parse(c.file), "inline");
        // Each file holds a single conversation or a single quest, so both lists are empty once
        // the bad record is gone.
        EXPECT_TRUE(db->conversations.empty() && db->quests.empty()) << c.error;
        ASSERT_EQ(log.Count(LogType::Error), 1u) << c.error;
        EXPECT_THAT(log.Messages(LogType::Error)[0], HasSubstr(std::string("inline: ") + c.error));
    }
}

// All of this loads, because each value is well formed by itself; only comparing records shows the
// repeated ids and title and the missing targets. The order of the list is part of the check:
// repeated actors and titles come first, then the first conversation's start, actor, entry ids and
// links.
TEST(DatabaseFileTest, CheckFindsBrokenReferences) {
    auto db = Database::FromJson(nlohmann::json::parse(R"J({
      "actors": [{"id": 1, "name": "A"}, {"id": 1, "name": "B"}],
      "conversations": [
        {"id": 1, "title": "T", "actor": 9, "start": 4, "entries": [
          {"id": 0, "links": [3, {"conversation": 8, "entry": 0}]}, {"id": 0, "actor": 1}]},
        {"id": 2, "title": "T", "entries": [{"id": 0}]}]})J"),
                                 "inline");
    EXPECT_THAT(
        db->Check(),
        ElementsAre("actors[1]: id 1 is already used by actors[0]",
                    "conversations[1]: title 'T' is already used by conversations[0]",
                    "conversations[0].start: no entry 4 in 'T'", "conversations[0].actor: no actor 9",
                    "conversations[0].entries[1]: id 0 is already used by conversations[0].entries[0]",
                    "conversations[0].entries[0].links[0]: no entry 3 in 'T'",
                    "conversations[0].entries[0].links[1]: no conversation 8"));
}

// Adds nothing to TalkTest; it only gives the game's data a suite name of its own.
class GameDatabaseTest : public TalkTest {};

TEST_F(GameDatabaseTest, TheGamesDatabaseLoadsCleanAndTalks) {
    LogCapture log;
    // A system set up in a scene adds its database when it wakes.
    SceneObject* o = Make("GameTalk");
    // The object is switched off before the component is added, so that the path is set by the
    // time the system wakes. Added to an active object, it would wake with no path to load from.
    o->SetActive(false);
    auto* game = o->AddComponent<TalkSystem>();
    game->databasePath = "Data/DialogueDatabases/GravikDialogueDatabase";
    o->SetActive(true);
    ASSERT_EQ(game->databases().size(), 1u);
    // The database loaded by the second system is handed to the fixture's system, which does the
    // talking from here on.
    system->AddDatabase(game->databases()[0]);
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    // The smith's line names the key through this variable, so Space turns up in the text checked
    // below.
    system->SetVariable("HotKeyDash", Value("Space"));
    ASSERT_TRUE(system->StartConversation("Smith/Greeting"));
    system->Continue();
    // The first Continue leads from the greeting to the replies, this takes the first of them, and
    // the next Continue shows the smith's answer. By then the quest is active.
    system->Choose(0);
    system->Continue();
    ASSERT_NE(system->CurrentLine(), nullptr);
    EXPECT_EQ(system->CurrentLine()->text, "Find my hammer. Press Space to dash past the rats.");
    EXPECT_EQ(system->GetQuestState("FindTheHammer"), QuestState::Active);
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

}  // namespace
