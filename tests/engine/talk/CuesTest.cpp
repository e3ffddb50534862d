/*
 * Checks cue sequences from their text to their run: ParseSequence turns the text into timed
 * calls, the registry supplies the command and its declared parameters for each name, and the
 * system starts each command when the dialogue clock reaches its time. A Probe command writes its
 * start, subject and end to a shared log, which the tests compare with exact lists. Sequences are
 * played directly or as part of a conversation's line, whose end also ends them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TalkFixture.h"
#include "engine/base/Log.h"

using namespace engine;
using namespace engine::talk;
using ::testing::ElementsAre;

namespace {

TEST(ParseSequenceTest, ReadsNamesArgumentsAndTimes) {
    std::vector<std::string> problems;
    // Quoted arguments may hold commas, brackets and semicolons. A line break parts two commands
    // as a semicolon does, and the empty commands at the end are skipped without a problem.
    auto calls = ParseSequence("Zoom(cam, 'a, (b)', \"c;d\") at 1.5; Wait()\n  Go(x)  ;;", &problems);
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].name, "Zoom");
    EXPECT_THAT(calls[0].args, ElementsAre("cam", "a, (b)", "c;d"));
    EXPECT_DOUBLE_EQ(calls[0].at, 1.5);
    EXPECT_EQ(calls[1].name, "Wait");
    EXPECT_TRUE(calls[1].args.empty());
    EXPECT_THAT(calls[2].args, ElementsAre("x"));
    EXPECT_DOUBLE_EQ(calls[2].at, 0.0);
}

// Each bad command costs exactly one problem and only itself. Even the unclosed bracket in Open(a
// must not swallow the command after the semicolon.
TEST(ParseSequenceTest, LeavesOutMalformedCommandsWithAProblemEach) {
    for (const char* text :
         {"NoBrackets", "Open(a", "Late(a) at", "Late(a) at -1", "Late(a) soon", "(a)", "9Lives(a)"}) {
        std::vector<std::string> problems;
        auto calls = ParseSequence(std::string(text) + "; Good(1)", &problems);
        ASSERT_EQ(calls.size(), 1u) << text;
        EXPECT_EQ(calls[0].name, "Good") << text;
        EXPECT_EQ(problems.size(), 1u) << text;
    }
}

// Records what the player does with it; stops itself after `life` seconds when positive.
struct Probe : CueCommand {
    // Shared by all probes, because the system creates the commands and the tests never hold one.
    // SetUp has to clear it, or entries would carry over from one test to the next.
    static inline std::vector<std::string> log;
    void Start() override {
        // The numbers are places in the parameter list given to Register. Clock() does not restart
        // for a delayed command: one set for 0.2 logs 0.2 as it starts.
        log.push_back(Format("start {0} {1} {2} {3} {4:.1f}", ParamText(0), ParamInt(1), ParamFloat(2),
                             ParamBool(3), Clock()));
        Transform* s = Subject(0);
        log.push_back("subject " + (s ? s->name() : std::string("-")));
        if (ParamFloat(2) <= 0) Stop();
    }
    void Update() override {
        // The check is made once a frame, so with 0.1 s frames a life of 0.35 ends at 0.4.
        if (ParamFloat(2) > 0 && Clock() >= ParamFloat(2)) Stop();
    }
    void OnEnd() override { log.push_back(Format("end {0}", ParamText(0))); }
};

class CuesTest : public TalkTest {
protected:
    void SetUp() override {
        TalkTest::SetUp();
        Probe::log.clear();
        // The order here sets the parameter numbers Probe reads, and each default stands in when
        // an argument is left out or cannot be read.
        CueRegistry::Register<Probe>("Probe",
                                     {CueParam::Text("subject", "speaker"), CueParam::Int("count", 7),
                                      CueParam::Float("life", 0.0f), CueParam::Bool("flag", true)});
        SetFrameDelta(0.1f);
    }
    void TearDown() override {
        // The registry outlives the fixture, so without this the next SetUp would find the name
        // taken and its Register would be refused.
        CueRegistry::Unregister("Probe");
        TalkTest::TearDown();
    }
};

TEST_F(CuesTest, CommandsGetTypedParametersWithDefaultsAndRunOnTheClock) {
    Make("Chest");
    Transform* hero = &Make("Hero")->transform();
    // The first command starts inside this call, before any step. The second has no arguments, so
    // it takes the speaker, who is the hero, and a life of 0. The third is due at 5 s and is never
    // reached, which is why no cuesdone event follows.
    system->PlaySequence("Probe(Chest, 3, 0.35, false); Probe() at 0.2; Probe(listener, nope) at 5", hero);
    EXPECT_THAT(Probe::log, ElementsAre("start Chest 3 0.35 false 0.0", "subject Chest"));
    Step(3);  // 0.3 s: the second command has started and stopped at once
    Step(1);  // 0.4 s: the first has outlived its 0.35 s
    EXPECT_THAT(Probe::log,
                ElementsAre("start Chest 3 0.35 false 0.0", "subject Chest", "start speaker 7 0 true 0.2",
                            "subject Hero", "end speaker", "end Chest"));
    EXPECT_THAT(recorder->Take(), ElementsAre("cues:Hero"));
}

TEST_F(CuesTest, ALineEndingStopsItsSequenceAndEndsItsCommandsOnce) {
    AddDatabase(R"J({"actors": [{"id": 1, "name": "Smith"}],
      "conversations": [{"id": 1, "title": "T", "actor": 1, "entries": [
        {"id": 0, "links": [1]},
        {"id": 1, "text": "look", "sequence": "Probe(speaker, 1, 100); Probe(later) at 50", "links": [2]},
        {"id": 2, "text": "next"}]}]})J");
    Make("Smith");
    system->StartConversation("T");
    Step(2);
    // Finishing the line ends the running probe and drops the one waiting for 50 s, which never
    // starts. The sequence's cuesdone comes before the line's done.
    system->Continue();
    EXPECT_THAT(Probe::log, ElementsAre("start speaker 1 100 true 0.0", "subject Smith", "end speaker"));
    EXPECT_THAT(recorder->Take(), ElementsAre("begin:Smith", "line:look", "cues:Smith", "cuesdone:Smith",
                                              "done:look", "line:next"));
    system->StopConversation();
    EXPECT_EQ(Probe::log.size(), 3u);
}

TEST_F(CuesTest, UnknownCommandsAndBadParametersWarnAndTheRestRuns) {
    LogCapture log;
    // The unknown command is skipped. The second runs with the default 7 in place of many, and
    // since no object is called x it has no subject.
    system->PlaySequence("Nobody(1); Probe(x, many)");
    EXPECT_TRUE(log.Contains(LogType::Warning, "no cue command named 'Nobody'"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "Probe: parameter 1 'many' is not a whole number"));
    EXPECT_THAT(Probe::log, ElementsAre("start x 7 0 true 0.0", "subject -", "end x"));
    system->cueWarnings = false;
    log.Clear();
    system->PlaySequence("Nobody(1)");
    EXPECT_EQ(log.Count(LogType::Warning), 0u);
}

TEST_F(CuesTest, PausedDialogueTimeHoldsCommandsBack) {
    system->PlaySequence("Probe(late) at 0.25");
    system->Pause();
    // A full second of frames passes, well beyond 0.25 s, but the dialogue clock stands still.
    // After the resume three steps bring it to 0.3, the first frame not short of 0.25.
    Step(10);
    EXPECT_TRUE(Probe::log.empty());
    system->Resume();
    Step(3);
    EXPECT_THAT(Probe::log, ElementsAre("start late 7 0 true 0.3", "subject -", "end late"));
}

// A command that ends the conversation from inside its own start.
struct Quitter : CueCommand {
    void Start() override { system().StopConversation(); }
};

// The stop ends the very sequence whose command is still in its Start, so the player has to cope
// with losing its commands while it is starting them.
TEST_F(CuesTest, ACommandMayStopTheConversationThatRunsIt) {
    CueRegistry::Register<Quitter>("Quit");
    AddDatabase(R"J({"conversations": [{"id": 1, "title": "Q", "entries": [
        {"id": 0, "links": [1]}, {"id": 1, "text": "bye", "sequence": "Quit()"
}]
}]
})J");
    system->StartConversation("Q");
    Step(2);
    EXPECT_FALSE(system->IsConversationActive());
    // TearDown only removes Probe, so this name has to be taken out here.
    CueRegistry::Unregister("Quit");
}

TEST_F(CuesTest, RegisteringANameTwiceIsRefused) {
    LogCapture log;
    EXPECT_FALSE(CueRegistry::Register<Probe>("Probe"));
    EXPECT_TRUE(log.Contains(LogType::Error, "'Probe' is already registered"));
}

}  // namespace
