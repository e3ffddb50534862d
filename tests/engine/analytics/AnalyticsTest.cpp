/*
 * Checks an analytics log kept in the persistent data folder as one JSON object per line. A test
 * starts a session, sends events and reads the file back, either as raw text or as parsed lines.
 * Session and folder are process-wide state, so the fixture sets both up before a test and clears
 * them after it. An event that is refused or cannot be written shows as a false result and a log
 * line.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../io/TempFolder.h"
#include "engine/analytics/Analytics.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/PersistentData.h"

using namespace engine;
using Json = nlohmann::json;

namespace {

// googletest builds a new fixture object for each test, so data_ is never shared between tests. It
// is destroyed after TearDown, when PersistentData no longer points at it.
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PersistentData::SetFolder(data_.Path());
        // Ends a session left running earlier in the process; otherwise Initialize would take it
        // as its own and write no start line.
        Analytics::Reset();
    }
    void TearDown() override {
        Analytics::Reset();
        PersistentData::SetFolder({});
    }

    // A failed read becomes an empty string, so a missing file shows up as too few lines or a
    // mismatch.
    std::string Text() {
        auto text = Files::ReadAllText(data_ / Analytics::FileName);
        return text.Ok() ? text.Value() : std::string();
    }

    // Every line parsed on its own: one object a line, nothing between.
    std::vector<Json> Lines() {
        std::vector<Json> out;
        std::istringstream in(Text());
        std::string line;
        while (std::getline(in, line)) {
            // The false turns parse exceptions off: a broken or blank line yields a discarded
            // value, which is no object, so the check reports it and the loop goes on.
            Json j = Json::parse(line, nullptr, false);
            EXPECT_TRUE(j.is_object()) << "not one JSON object: " << line;
            out.push_back(std::move(j));
        }
        return out;
    }

    TempFolder data_;
};

}  // namespace

TEST_F(AnalyticsTest, EventsLandAsOneJsonObjectPerLine) {
    Analytics::Initialize();
    Analytics::Initialize();  // the session already runs: no second start line
    EXPECT_TRUE(Analytics::DesignEvent("PlayerDeath:1.2.0:Postion_x", 4.5f));
    EXPECT_TRUE(Analytics::ProgressionEvent(ProgressionStatus::Complete, "3"));
    EXPECT_TRUE(Analytics::ProgressionEvent(ProgressionStatus::Fail, "World", "Level", "Stage"));
    EXPECT_TRUE(Analytics::ProgressionEvent(ProgressionStatus::Start, "World", "Level"));

    const auto lines = Lines();
    // One start line and four events. ASSERT stops here because the indexing below would run past
    // a shorter vector.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["kind"], "session");
    EXPECT_EQ(lines[1]["kind"], "design");
    EXPECT_EQ(lines[1]["event"], "PlayerDeath:1.2.0:Postion_x");
    EXPECT_EQ(lines[1]["value"], 4.5);
    EXPECT_EQ(lines[2]["status"], "complete");
    EXPECT_EQ(lines[2]["progression"], Json::array({"3"}));
    EXPECT_EQ(lines[3]["status"], "fail");
    EXPECT_EQ(lines[3]["progression"], Json::array({"World", "Level", "Stage"}));
    EXPECT_EQ(lines[4]["status"], "start");
    EXPECT_EQ(lines[4]["progression"], Json::array({"World", "Level"}));
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["session"], lines[0]["session"]);
        // The start line takes number 0, so the events of a session count from 1.
        EXPECT_EQ(lines[i]["seq"], i);
        EXPECT_TRUE(lines[i]["time"].is_string());
    }
}

TEST_F(AnalyticsTest, ALaterSessionAppendsAndLeavesEarlierLinesAlone) {
    Analytics::Initialize();
    ASSERT_TRUE(Analytics::DesignEvent("CheckpointProgress:1.0.1:DeathsSinceLastCheckpoint", 2));
    const std::string first = Text();
    Analytics::Reset();  // a new run of the game
    Analytics::Initialize();
    ASSERT_TRUE(Analytics::DesignEvent("LevelProgress:1.0.1:TotalDeathsinLevel", 0));

    const std::string both = Text();
    ASSERT_GT(both.size(), first.size());
    EXPECT_EQ(both.substr(0, first.size()), first);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[2]["session"], lines[0]["session"]);
    // Numbering starts over: lines[2] is the new session's 0 and this event its 1.
    EXPECT_EQ(lines[3]["seq"], 1);
}

TEST_F(AnalyticsTest, BadEventsAreDroppedWithALogLine) {
    Analytics::Initialize();
    // Taken after Initialize, so the start line is already in it and any later difference comes
    // from an event.
    const std::string before = Text();
    LogCapture log;
    EXPECT_FALSE(Analytics::DesignEvent("", 1));
    EXPECT_FALSE(Analytics::DesignEvent("PlayerDeath::x", 1));
    EXPECT_FALSE(Analytics::DesignEvent("Trailing:", 1));
    EXPECT_FALSE(Analytics::DesignEvent("a:b:c:d:e:f", 1));
    // JSON has no NaN, so this value could not be stored as a number.
    EXPECT_FALSE(Analytics::DesignEvent("PlayerDeath:x", std::nanf("")));
    EXPECT_FALSE(Analytics::ProgressionEvent(ProgressionStatus::Start, ""));
    // A gap between filled parts is refused, while trailing parts may simply be left off.
    EXPECT_FALSE(Analytics::ProgressionEvent(ProgressionStatus::Start, "World", "", "Stage"));
    EXPECT_EQ(log.Count(LogType::Warning), 7u);
    EXPECT_EQ(Text(), before);
    EXPECT_TRUE(Analytics::DesignEvent("a:b:c:d:e", 1)) << "five parts are allowed";
}

TEST_F(AnalyticsTest, AnUnwritableFolderReportsTheLoss) {
    // A file where the data folder should be: nothing can be created in it.
    const auto blocked = data_ / "blocked";
    ASSERT_TRUE(Files::WriteAllText(blocked, "x").Ok());
    // Switched before the session starts, so the start line has nowhere to go either.
    PersistentData::SetFolder(blocked);
    LogCapture log;
    Analytics::Initialize();
    EXPECT_FALSE(Analytics::DesignEvent("PlayerDeath:x", 1));
    EXPECT_TRUE(log.Contains(LogType::Error, "the event is lost"));
}
