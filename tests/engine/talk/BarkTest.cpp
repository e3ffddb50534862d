/*
 * Exercises barks, lines an object speaks without a conversation being started: which line is
 * picked, who hears it, how long it lasts and what a new one does to the old. The tests bark
 * through the fixture's system and read the events that TalkRecorders collect: bark, then
 * barkline, then barkdone once the time is up or another bark takes over. Step moves time on by
 * 0.1 s a frame, so durations are counted in steps.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TalkFixture.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/talk/BarkBubble.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::talk;
using ::testing::ElementsAre;

namespace {

class BarkTest : public TalkTest {
protected:
    void SetUp() override {
        TalkTest::SetUp();
        // Entry 0 has no text and only links to the three candidates. Entry 2 is barred while
        // angry is false, and entry 3 counts its own uses in barks.
        AddDatabase(R"J({"actors": [{"id": 1, "name": "Guard"}],
          "variables": {"angry": false},
          "conversations": [{"id": 1, "title": "Guard/Idle", "actor": 1, "entries": [
            {"id": 0, "links": [1, 2, 3]},
            {"id": 1, "text": "Move along."},
            {"id": 2, "text": "I said move!", "condition": "vars.angry"},
            {"id": 3, "text": "Quiet night.", "script": "vars.barks = (vars.barks or 0) + 1"}]}]})J");
        guard = Make("Guard");
        heard = guard->AddComponent<TalkRecorder>();
        SetFrameDelta(0.1f);
    }
    // Returns the text event of one new bark, or an empty string when none was raised. The first
    // Take drops what earlier barks left behind, which would otherwise be found first.
    std::string Bark() {
        heard->Take();
        system->Bark("Guard/Idle", &guard->transform());
        for (const std::string& e : heard->Take())
            if (e.rfind("barkline:", 0) == 0) return e;
        return "";
    }
    SceneObject* guard = nullptr;
    TalkRecorder* heard = nullptr;
};

// While angry is false the turn goes from entry 1 to entry 3 and back to 1, passing over 2. Once
// angry is true, entry 2 is next after 1. Entry 3 was spoken once, so its script leaves barks at
// 1.
TEST_F(BarkTest, BarksTakeTurnsAmongTheLinesWhoseConditionsHold) {
    EXPECT_EQ(Bark(), "barkline:Move along.");
    EXPECT_EQ(Bark(), "barkline:Quiet night.");
    EXPECT_EQ(Bark(), "barkline:Move along.");
    system->SetVariable("angry", Value(true));
    EXPECT_EQ(Bark(), "barkline:I said move!");
    EXPECT_EQ(system->GetVariable("barks"), Value(1));
}

TEST_F(BarkTest, TheSpeakerAndTheSystemHearABarkUntilItsTimeIsUp) {
    system->barkMinSeconds = 0.5f;
    system->Bark("Guard/Idle", &guard->transform());
    EXPECT_TRUE(system->IsBarking(&guard->transform()));
    EXPECT_THAT(heard->Take(), ElementsAre("bark:Guard", "barkline:Move along."));
    EXPECT_THAT(recorder->Take(), ElementsAre("bark:Guard", "barkline:Move along."));
    // 0.4 s have passed, short of the 0.5 s minimum; the two steps after that reach 0.6 s and end
    // the bark.
    Step(4);
    EXPECT_TRUE(heard->Take().empty());
    Step(2);
    EXPECT_FALSE(system->IsBarking(&guard->transform()));
    EXPECT_THAT(heard->Take(), ElementsAre("barkdone:Guard"));
}

// Three characters at 0.1 s each last 0.3 s, so the bark is on at 0.2 s and over at 0.4 s.
// Counting the nine bytes would give 0.9 s and fail the last check.
TEST_F(BarkTest, ABarksTimeCountsCharactersNotBytes) {
    system->barkMinSeconds = 0.0f;
    system->barkSecondsPerCharacter = 0.1f;
    system->BarkText("你好吗", &guard->transform());  // three characters in nine bytes
    Step(2);
    EXPECT_TRUE(system->IsBarking(&guard->transform()));
    Step(2);
    EXPECT_FALSE(system->IsBarking(&guard->transform()));
}

TEST_F(BarkTest, ANewBarkFromTheSameSpeakerEndsTheLastOne) {
    system->BarkText("First {$angry}", &guard->transform());
    system->BarkText("Second", &guard->transform());
    // The old bark's barkdone comes before the new bark's first event, so a listener never has two
    // open for one speaker. The variable in braces is replaced by its value, here false.
    EXPECT_THAT(heard->Take(), ElementsAre("bark:Guard", "barkline:First false", "barkdone:Guard",
                                           "bark:Guard", "barkline:Second"));
}

TEST_F(BarkTest, NothingToBarkIsRefused) {
    LogCapture log;
    EXPECT_FALSE(system->Bark("Nobody", &guard->transform()));
    EXPECT_TRUE(log.Contains(LogType::Warning, "no conversation titled 'Nobody' to bark"));
    EXPECT_TRUE(heard->Take().empty());
}

// The bubble over a speaker shows its own barks only, for as long as each lasts.
TEST_F(BarkTest, ASpeechBubbleShowsItsSpeakersBarkWhileItLasts) {
    system->barkMinSeconds = 0.5f;
    SceneObject* bubble = Make("Bubble");
    bubble->transform().SetParent(&guard->transform());
    auto* label = bubble->AddComponent<Text>();
    auto* speech = guard->AddComponent<BarkBubble>();
    speech->bubble = bubble;
    speech->label = label;
    // No bark has been heard yet, so this step must be enough for the component to hide the
    // bubble.
    Step();
    EXPECT_FALSE(bubble->activeSelf()) << "hidden until a bark";

    SceneObject* other = Make("Other");
    system->BarkText("Not mine", &other->transform());
    EXPECT_FALSE(bubble->activeSelf());
    system->Bark("Guard/Idle", &guard->transform());
    EXPECT_TRUE(bubble->activeSelf());
    EXPECT_EQ(label->text(), "Move along.");
    EXPECT_EQ(speech->text, "Move along.");
    // 0.6 s is past the 0.5 s minimum, so the bubble is hidden and its text cleared.
    Step(6);
    EXPECT_FALSE(bubble->activeSelf()) << "the bark's time is up";
    EXPECT_EQ(speech->text, "");
}

}  // namespace
