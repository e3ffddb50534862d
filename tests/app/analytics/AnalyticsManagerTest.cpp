/*
 * Fires the static events for screen loads, deaths, checkpoints and the level's end at an
 * AnalyticsManager, then checks its counters and the lines it wrote to the data folder. SetUp
 * saves the current level as 2, 3, 1, which is where the "2.3.1" in event names and the "3" of the
 * progression event come from. Analytics is static, so it is reset on both sides of each test. A
 * screen load comes before the deaths, since that is when the manager subscribes to the hero.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "AppFixture.h"
#include "app/analytics/AnalyticsManager.h"
#include "engine/analytics/Analytics.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/scene/Time.h"
#include "scripting/CheckpointTrigger.h"
#include "scripting/ExitTrigger.h"
#include "services/screens/ScreenManager.h"
#include "shared/EntityID.h"
#include "shared/EntityManager.h"

using namespace Gravik;

using ::testing::ElementsAre;

// The analytics file of the data folder, read back as "event=value" for design events and
// "progression:status:name" for progression events.
class AnalyticsManagerTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        engine::Analytics::Reset();
        SaveFileManager::Save([](Ref<SaveFile>& f) { f.Value.SetCurrentLevel(2, 3, 1); });
    }
    void TearDown() override {
        engine::Analytics::Reset();
        AppTest::TearDown();
    }

    // A hero at the position with its build and health registered for entity 0.
    Health* MakeHero(engine::Vector3 position) {
        engine::SceneObject* hero = Make("Hero");
        hero->AddComponent<EntityID>()->ID = 0;
        hero->transform().SetPosition(position);
        hero->AddComponent<Build>();
        Health* health = hero->AddComponent<Health>();
        return health;
    }

    // Each line of the file is one JSON object. Lines of another kind are skipped, so expectations
    // list design and progression events alone, and file order is kept because ElementsAre
    // compares in order.
    std::vector<std::string> Events() const {
        std::vector<std::string> events;
        for (const std::string& line : Lines(engine::Analytics::FileName)) {
            const auto j = nlohmann::json::parse(line);
            if (j["kind"] == "design")
                events.push_back(j["event"].get<std::string>() + "=" + Number(j["value"].get<float>()));
            else if (j["kind"] == "progression")
                events.push_back("progression:" + j["status"].get<std::string>() + ":" +
                                 j["progression"][0].get<std::string>());
        }
        return events;
    }

    // Default stream formatting drops trailing zeros, so -2.0 becomes "-2". Expected times go
    // through the same function and therefore compare as text.
    static std::string Number(float v) {
        std::ostringstream out;
        out << v;
        return out.str();
    }
};

TEST_F(AnalyticsManagerTest, DeathsCheckpointsAndTheLevelsEndLandInTheDataFolder) {
    // Sums of half-second frames are exact in binary, so computed times print the same on both
    // sides of the comparison.
    SetFrameDelta(0.5f);
    Health* hero = MakeHero({3.5f, -2.0f, 0.0f});
    AnalyticsManager* manager = Make("Managers")->AddComponent<AnalyticsManager>();
    ScreenManager::ScreenLoaded.Invoke(GameScreen::LevelScene);
    // Read right after the load: the expected time between deaths is end - start, which spans both
    // waits.
    const float start = engine::Time::time();

    StepSeconds(1.0f);
    hero->Died.Invoke(0);  // the first since the checkpoint: no time between deaths
    StepSeconds(1.0f);
    hero->Died.Invoke(0);
    // The checkpoint reports the 2 deaths so far and starts that count again. The death after it
    // is again a first one, without a time between deaths, while the level's total runs on to 3.
    CheckpointTrigger::CheckpointReached.Invoke();
    hero->Died.Invoke(0);
    const float end = engine::Time::time();
    ExitTrigger::LevelCompleted.Invoke();

    const std::string at = ":2.3.1:";
    EXPECT_THAT(Events(),
                ElementsAre("PlayerDeath" + at + "Postion_x=3.5", "PlayerDeath" + at + "Postion_y=-2",
                            "PlayerDeath" + at + "Postion_x=3.5", "PlayerDeath" + at + "Postion_y=-2",
                            "PlayerDeath" + at + "TimeBetweenDeaths=" + Number(end - start),
                            "CheckpointProgress" + at + "DeathsSinceLastCheckpoint=2",
                            "CheckpointProgress" + at + "TimeSpentInCheckpoint=" + Number(end),
                            "PlayerDeath" + at + "Postion_x=3.5", "PlayerDeath" + at + "Postion_y=-2",
                            "progression:complete:3", "LevelProgress" + at + "TotalDeathsinLevel=3",
                            "LevelProgress" + at + "TimeSpentInLastCheckpoint=" + Number(end)));
    // The level's end reports the totals and then clears both counters.
    EXPECT_EQ(manager->AnalyticsData.DeathsSinceLastCheckpoint, 0);
    EXPECT_EQ(manager->AnalyticsData.TotalDeathsInLevel, 0);
}

TEST_F(AnalyticsManagerTest, CountersSurviveALevelReloadAndEachLoadHearsItsOwnHero) {
    Health* first = MakeHero({});
    AnalyticsManager* manager = Make("Managers")->AddComponent<AnalyticsManager>();
    ScreenManager::ScreenLoaded.Invoke(GameScreen::LevelScene);
    first->Died.Invoke(0);

    // The level reloads with a new hero; the old one is gone.
    engine::Object::Destroy(&first->sceneObject());
    Step();
    // The new hero takes entity 0 after a frame has passed since the old one was destroyed. The
    // second level load must subscribe to this one, or its deaths would go unheard.
    Health* second = MakeHero({});
    ScreenManager::ScreenLoaded.Invoke(GameScreen::LevelScene);
    second->Died.Invoke(0);
    // A screen that is no level keeps the subscriptions.
    ScreenManager::ScreenLoaded.Invoke(GameScreen::MainMenuScene);
    second->Died.Invoke(0);

    // One death of the first hero and two of the second; a subscription doubled by the reload
    // would count more than 3.
    EXPECT_EQ(manager->AnalyticsData.TotalDeathsInLevel, 3);
    EXPECT_EQ(manager->AnalyticsData.DeathsSinceLastCheckpoint, 3);
    // No checkpoint falls between the deaths, so both later ones carry a time: 2 + 3 + 3 = 8.
    EXPECT_EQ(Events().size(), 8u) << "2 for the first death, 3 for each later one";
}

TEST_F(AnalyticsManagerTest, ALevelWithoutAHeroStillReportsItsEnd) {
    Make("Managers")->AddComponent<AnalyticsManager>();
    engine::LogCapture log;
    ScreenManager::ScreenLoaded.Invoke(GameScreen::LevelScene);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);
    ScreenManager::ScreenLoaded.Invoke(GameScreen::LevelScene);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1u) << "the missing hero is told once a run";
    ExitTrigger::LevelCompleted.Invoke();
    // No frame is stepped in this test, so the time reported is 0, and without a hero the death
    // total stays at 0.
    EXPECT_THAT(Events(), ElementsAre("progression:complete:3", "LevelProgress:2.3.1:TotalDeathsinLevel=0",
                                      "LevelProgress:2.3.1:TimeSpentInLastCheckpoint=0"));
}

TEST_F(AnalyticsManagerTest, ADisabledManagerStartsTheSessionButSendsNothing) {
    Health* hero = MakeHero({});
    // The component is disabled in the scene data itself, so it is never enabled, not even for a
    // moment as it would be if switched off after AddComponent.
    LoadSceneJson(
        R"({"objects":[{"name":"Managers","components":[{"type":"AnalyticsManager","enabled":false}]}]})");
    EXPECT_TRUE(engine::Analytics::IsInitialized());
    ScreenManager::ScreenLoaded.Invoke(GameScreen::LevelScene);
    hero->Died.Invoke(0);
    CheckpointTrigger::CheckpointReached.Invoke();
    ExitTrigger::LevelCompleted.Invoke();
    // The events fired above must leave no design or progression line; a line of another kind
    // would not show here.
    EXPECT_TRUE(Events().empty());
}
