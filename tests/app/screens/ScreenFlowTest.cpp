/*
 * Runs whole scene changes on scene files and a build list written for the test, and checks the
 * events, the save and the scene the game ends up in. A navigation call returns before its load is
 * done, so tests step frames with Settle until the screen manager is idle. Progress is looked at
 * in two layers: the committed file, and the view that adds staged changes on top. Each scene file
 * carries the managers' root, so every later load also brings a duplicate that has to give way to
 * the first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "ContentFolder.h"
#include "app/screens/SceneNavigation.h"
#include "app/startup/PersistentManagers.h"
#include "core/collections/EnumUtility.h"
#include "engine/assets/BuildSettings.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Serializer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Views.h"
#include "scripting/CheckpointTrigger.h"
#include "scripting/ExitTrigger.h"
#include "services/screens/ScreenManager.h"
#include "services/session/SaveFileManager.h"
#include "shared/EntityManager.h"

using namespace engine;
using namespace Gravik;

namespace {

// The managers' root as every scene of the fixture carries it, with a loading view.
const char* kRoot = R"({"id":100,"name":"PersistentManagers","components":[
      {"type":"PersistentManagers"},{"type":"ScreenManager"}],
    "children":[{"name":"RoutineManager","components":[{"type":"RoutineManager"}]},
      {"name":"Loading","components":[{"type":"View","fields":{"category":"Gravik","viewName":"LoadingScreen",
        "showDuration":0.1,"hideDuration":0.1}}]}]})";

// The extra text is placed straight after the root object, so it has to begin with a comma unless
// it is empty.
std::string SceneWith(const std::string& extra = "") {
    return std::string(R"({"objects":[)") + kRoot + extra + "]}";
}

class ScreenFlowTest : public AppTest {
protected:
    void SetUp() override {
        for (const char* name :
             {"MainMenuScene", "LevelSelectScene", "Level1.1Scene", "Level1.2Scene", "Level2.1Scene"})
            content.Write(std::string("Scenes/") + name + ".json", SceneWith());
        // A checkpoint trigger for checkpoint 1 in level 1.2 only.
        content.Write("Scenes/Level1.2Scene.json",
                      SceneWith(R"(,{"name":"Checkpoint","components":[{"type":"CheckpointTrigger",
                                   "fields":{"Checkpoint":1}}]})"));
        // This level and the oddly named scene exist as files but are left out of the build list
        // below. Tests that need them switch to a list of their own.
        content.Write("Scenes/Level1.0Scene.json", SceneWith());
        content.Write("Scenes/Oddly Named.json", SceneWith());
        UseBuildList(
            {"MainMenuScene", "LevelSelectScene", "Level1.1Scene", "Level1.2Scene", "Level2.1Scene"});
        AppTest::SetUp();
        Record();
    }

    void TearDown() override {
        // The events are static and their handlers capture this, so they must be removed before
        // the fixture is destroyed.
        ScreenManager::StartScreenLoad.Remove(tokens[0]);
        ScreenManager::ScreenUnloaded.Remove(tokens[1]);
        ScreenManager::ScreenLoaded.Remove(tokens[2]);
        ScreenManager::ScreenDoneFadingIn.Remove(tokens[3]);
        AppTest::TearDown();
    }

    // Turns the names into quoted paths: A and B become "Scenes/A","Scenes/B". The reload puts the
    // new list into effect, so a test can change it halfway through.
    void UseBuildList(const std::vector<std::string>& names) {
        std::string list;
        for (const auto& n : names) list += (list.empty() ? "\"Scenes/" : ",\"Scenes/") + n + "\"";
        content.Write("BuildSettings.json", "{\"scenes\":[" + list + "]}");
        BuildSettings::Reload();
    }

    void Record() {
        tokens[0] = ScreenManager::StartScreenLoad.Add([this] { events.push_back("Start"); });
        const auto name = [](GameScreen s) { return EnumUtility::GetName(s).value_or("?"); };
        tokens[1] = ScreenManager::ScreenUnloaded.Add([this, name](GameScreen s) {
            events.push_back("Unloaded:" + name(s));
            // The view's state has to be taken inside the handler, because it has moved on by the
            // time a test looks. With no loading view, the value stored is the one that fails the
            // check: Hidden here, Visible when the fade is done. The fields start out with the
            // same two values.
            viewAtUnload = LoadingView() ? LoadingView()->state() : ViewState::Hidden;
        });
        tokens[2] = ScreenManager::ScreenLoaded.Add([this, name](GameScreen s) {
            events.push_back("Loaded:" + name(s) + "@" + SceneManager::GetActiveScene().name());
        });
        tokens[3] = ScreenManager::ScreenDoneFadingIn.Add([this, name](GameScreen s) {
            events.push_back("Done:" + name(s));
            viewAtDone = LoadingView() ? LoadingView()->state() : ViewState::Visible;
        });
    }

    static View* LoadingView() { return Views::Current()->Find("Gravik", "LoadingScreen"); }

    // Steps until the screen manager is idle; false when it never gets there.
    bool Settle(int maxFrames = 200) {
        // A frame is stepped before the first question, so even an idle manager gets one. The
        // limit keeps a load that never ends from hanging the test.
        for (int i = 0; i < maxFrames; ++i) {
            Step();
            if (!ScreenManager::IsLoading()) return true;
        }
        return false;
    }

    // Brings in the first scene and then forgets its events, so a test sees only those it causes.
    // A failed ASSERT leaves this helper only; the calling test carries on.
    void Start(const std::string& scene = "MainMenuScene") {
        ASSERT_TRUE(SceneManager::LoadScene(scene));
        ASSERT_TRUE(Settle());
        events.clear();
    }

    static void Commit(GameProgress progress, int scrap = 0) {
        // Staged changes are dropped first; otherwise the save could write them along with the
        // progress and scrap given here.
        SaveFileManager::ClearStagedChanges();
        SaveFileManager::Save([=](Ref<SaveFile>& f) {
            f.Value.CurrentProgress = progress;
            f.Value.NumScrap = scrap;
        });
    }
    // Adds to what the view shows without touching the file, which makes scrap a handy marker for
    // whether a navigation keeps, commits or drops staged changes.
    static void StageScrap(int amount) {
        SaveFileManager::Stage([amount](Ref<SaveFile>& f) { f.Value.NumScrap += amount; });
    }
    static SaveFile Committed() {
        // The view with nothing staged is the committed record; read it from the file.
        const auto bytes = Files::ReadAllBytes(SaveFileManager::FilePath());
        // The file holds a string together with the save, and only the save is used. If it cannot
        // be read or decoded, the test is marked as failed and goes on with a default save.
        auto decoded = Serializer::TryDeserializeValue<std::pair<std::string, SaveFile>>(
            bytes.Ok() ? bytes.Value() : std::vector<uint8_t>{}, DataFormat::Binary);
        EXPECT_TRUE(decoded.Ok());
        return decoded.Ok() ? decoded.Value().second : SaveFile{};
    }

    ContentFolder content;
    EventToken tokens[4];
    std::vector<std::string> events;
    ViewState viewAtUnload = ViewState::Hidden;
    ViewState viewAtDone = ViewState::Visible;
};

// The first scene is loaded through SceneManager and not by a navigation, so there is no start
// event and no unload. One frame is enough, since the loading view is dropped without a fade.
TEST_F(ScreenFlowTest, TheFirstSceneAnnouncesItselfAndDropsTheViewsAtOnce) {
    ASSERT_TRUE(SceneManager::LoadScene("MainMenuScene"));
    EXPECT_TRUE(ScreenManager::IsLoading());
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"Loaded:MainMenuScene@MainMenuScene", "Done:MainMenuScene"}));
    EXPECT_FALSE(ScreenManager::IsLoading());
    EXPECT_EQ(viewAtDone, ViewState::Hidden);
}

TEST_F(ScreenFlowTest, ASceneChangeRaisesTheFourEventsInOrderBehindTheViews) {
    Start();
    ScreenManager::Load(1, 1, 0);
    EXPECT_TRUE(ScreenManager::IsLoading());
    // The start event is raised inside the call itself, before a frame has passed, and the view
    // has begun to show.
    EXPECT_EQ(events, std::vector<std::string>{"Start"});
    EXPECT_EQ(LoadingView()->state(), ViewState::Showing);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(events, (std::vector<std::string>{"Start", "Unloaded:MainMenuScene",
                                                "Loaded:LevelScene@Level1.1Scene", "Done:LevelScene"}));
    // The old scene goes away only once the view covers it fully, and the change is reported done
    // only once the view is hidden again. The player sees neither the unload nor the new scene
    // being set up.
    EXPECT_EQ(viewAtUnload, ViewState::Visible);
    EXPECT_EQ(viewAtDone, ViewState::Hidden);
    EXPECT_EQ(ScreenManager::CurrentScreen(), GameScreen::LevelScene);
    // Still zero, although the view took its 0.1 s to fade out after the load: the fade is not
    // counted.
    EXPECT_NEAR(ScreenManager::TimeSinceScreenLoaded(), 0.0f, 1e-6f);

    // Back to the main menu: not the first arrival any more, so the views fade out too.
    events.clear();
    ScreenManager::Load(GameScreen::MainMenuScene);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(events, (std::vector<std::string>{"Start", "Unloaded:LevelScene",
                                                "Loaded:MainMenuScene@MainMenuScene", "Done:MainMenuScene"}));
}

TEST_F(ScreenFlowTest, EachNavigationHasItsSaveEffectAndDestination) {
    // Each case commits a starting point, enters that level, stages 5 scrap and navigates. Scrap
    // then tells what became of the staged change: 0 in the file and 5 in the view means it is
    // still staged, 5 in both means it was committed, and a view equal to the scrap committed
    // before means it was dropped.
    struct Case {
        const char* name;
        GameProgress from;
        int committedScrap;
        std::function<void()> go;
        GameProgress committed;  // progress in the file afterwards
        int scrapInFile;         // scrap in the file afterwards
        int scrapInView;         // scrap the view shows afterwards (5 were staged)
        const char* scene;
    };
    // RestartLevel from 1.2 with 7 committed drops the 5 staged and goes back to checkpoint 0, so
    // file and view both read 7; at 1.1 the same call puts the default save in place of the 7.
    // Level 2.1 is the last in the build list, so GoToNextLevel there resets the checkpoint and
    // goes to the main menu. GoToNextCheckpoint is the one case here that commits the 5.
    const Case cases[] = {
        {"Load(ch, lv, cp)",
         {1, 1, 0},
         0,
         [] { ScreenManager::Load(1, 2, 1); },
         {1, 2, 1},
         0,
         5,
         "Level1.2Scene"},
        {"LoadLevel", {1, 2, 0}, 0, [] { ScreenManager::LoadLevel(); }, {1, 2, 0}, 0, 5, "Level1.2Scene"},
        {"RestartFromCheckpoint",
         {1, 2, 1},
         0,
         [] { ScreenManager::RestartFromCheckpoint(); },
         {1, 2, 1},
         0,
         0,
         "Level1.2Scene"},
        {"RestartLevel",
         {1, 2, 1},
         7,
         [] { ScreenManager::RestartLevel(); },
         {1, 2, 0},
         7,
         7,
         "Level1.2Scene"},
        {"RestartLevel at 1.1 starts the game over",
         {1, 1, 1},
         7,
         [] { ScreenManager::RestartLevel(); },
         {SaveFile::Default().CurrentChapter(), 1, 0},
         SaveFile::Default().NumScrap,
         SaveFile::Default().NumScrap,
         "Level1.1Scene"},
        {"GoToNextChapter",
         {1, 2, 1},
         0,
         [] { ScreenManager::GoToNextChapter(); },
         {2, 1, 0},
         0,
         5,
         "Level2.1Scene"},
        {"GoToNextLevel",
         {1, 1, 1},
         0,
         [] { ScreenManager::GoToNextLevel(); },
         {1, 2, 0},
         0,
         5,
         "Level1.2Scene"},
        {"GoToNextLevel at the last level",
         {2, 1, 1},
         0,
         [] { ScreenManager::GoToNextLevel(); },
         {2, 1, 0},
         0,
         0,
         "MainMenuScene"},
        {"GoToNextCheckpoint with a trigger",
         {1, 2, 0},
         0,
         [] { ScreenManager::GoToNextCheckpoint(); },
         {1, 2, 1},
         5,
         5,
         "Level1.2Scene"},
        {"Load(MainMenuScene)",
         {1, 2, 0},
         0,
         [] { ScreenManager::Load(GameScreen::MainMenuScene); },
         {1, 2, 0},
         0,
         0,
         "MainMenuScene"},
        {"Load(TutorialScene)",
         {1, 2, 0},
         0,
         [] { ScreenManager::Load(GameScreen::TutorialScene); },
         {1, 1, 0},
         0,
         5,
         "Level1.1Scene"},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Commit(c.from, c.committedScrap);
        // The level is entered anew for each case, so the navigation starts from the case's own
        // level and not from where the last case ended.
        ScreenManager::Load(GameScreen::LevelScene);
        ASSERT_TRUE(Settle());
        // Staged after the arrival, so the load that led here can have no effect on it.
        StageScrap(5);
        c.go();
        ASSERT_TRUE(Settle());
        const SaveFile file = Committed();
        EXPECT_EQ(file.CurrentProgress, c.committed) << file.CurrentProgress.ToString();
        EXPECT_EQ(file.NumScrap, c.scrapInFile);
        EXPECT_EQ(SaveFileManager::ReadOnlyState().NumScrap, c.scrapInView);
        EXPECT_EQ(SceneManager::GetActiveScene().name(), c.scene);
    }
}

TEST_F(ScreenFlowTest, TheTutorialKeepsTheStagedChangesAndASkippedCheckpointNeedsATrigger) {
    Start();
    StageScrap(5);
    ScreenManager::Load(GameScreen::TutorialScene);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level1.1Scene");
    // The tutorial plays in Level1.1Scene, and the unload event carries its name even though it is
    // the main menu that goes away.
    EXPECT_EQ(events.at(1), "Unloaded:TutorialScene");
    EXPECT_EQ(Committed().CurrentProgress, GameProgress(1, 1, 0));
    EXPECT_EQ(SaveFileManager::ReadOnlyState().NumScrap, 5);

    // Level 1.1 has no checkpoint trigger: nothing is committed and nothing loads.
    Commit({1, 1, 0});
    ScreenManager::Load(GameScreen::LevelScene);
    ASSERT_TRUE(Settle());
    StageScrap(5);
    events.clear();
    LogCapture log;
    ScreenManager::GoToNextCheckpoint();
    // No frame is needed before these checks: the refusal is decided inside the call, before
    // anything is raised, saved or loaded.
    EXPECT_FALSE(ScreenManager::IsLoading());
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(log.Contains(LogType::Info, "Cannot skip this checkpoint. Not a bug."));
    EXPECT_EQ(Committed().CurrentProgress, GameProgress(1, 1, 0));
    EXPECT_EQ(SaveFileManager::ReadOnlyState().NumScrap, 5);
}

// A restart loads the level again while the old copy is on its way out: its checkpoint takes the
// registry's entry without a second registration, and keeps it once the old copy is gone.
TEST_F(ScreenFlowTest, ARestartRegistersTheLevelsCheckpointOnce) {
    Start();
    Commit({1, 2, 0});
    ScreenManager::Load(GameScreen::LevelScene);
    ASSERT_TRUE(Settle());
    const CheckpointTrigger* before = EntityManager::Get<CheckpointTrigger>(1);
    ASSERT_NE(before, nullptr);
    // The id is kept as a number because the object is destroyed by the restart and must not be
    // read through the old pointer.
    const int32_t beforeId = before->InstanceId();
    LogCapture log;
    // Restarting twice also covers replacing a copy that itself came from a restart.
    for (int restart = 0; restart < 2; ++restart) {
        ScreenManager::RestartLevel();
        ASSERT_TRUE(Settle());
    }
    EXPECT_FALSE(log.Contains(LogType::Warning, "has already been Registered"));
    const CheckpointTrigger* after = EntityManager::Get<CheckpointTrigger>(1);
    ASSERT_NE(after, nullptr) << "the old copy's end took the new one's entry";
    EXPECT_NE(after->InstanceId(), beforeId);
    // The entry must point into the scene now running; one from the old copy would refer to an
    // object that is gone.
    EXPECT_EQ(after->sceneObject().scene(), &SceneManager::GetActiveScene());
}

TEST_F(ScreenFlowTest, AnUnknownLevelFallsBackToLevelOneZeroOrElseTheMainMenu) {
    Start();
    {
        LogCapture log;
        // The build list has neither level 7.3 nor level 1.0, so both steps of the search fail and
        // the main menu is what remains.
        ScreenManager::Load(7, 3, 0);
        ASSERT_TRUE(Settle());
        EXPECT_TRUE(log.Contains(LogType::Error, "Level not found for Chapter 7 Level 3, nor level 1.0."));
        EXPECT_EQ(SceneManager::GetActiveScene().name(), "MainMenuScene");
    }
    // Level 1.0 is now listed, so the same request stops at the first fallback.
    UseBuildList({"MainMenuScene", "Level1.0Scene", "Level1.1Scene"});
    LogCapture log;
    ScreenManager::Load(7, 3, 0);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(log.Contains(LogType::Error, "Level not found for Chapter 7 Level 3. Going to 1.0 instead."));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level1.0Scene");
    // The save follows the level really loaded and not the one asked for, so the next start does
    // not ask for 7.3 again.
    EXPECT_EQ(Committed().CurrentProgress, GameProgress(1, 0, 0));
}

TEST_F(ScreenFlowTest, ALoadThatCannotStartClearsTheFlagAndTheViews) {
    Start();
    LogCapture log;
    // The name is in no build list, so the load fails after the navigation has begun, when the
    // loading flag and the view already have to be undone.
    ScreenManager::LoadNonLevelInternal("NoSuchScene");
    ASSERT_TRUE(Settle(60));
    EXPECT_TRUE(log.Contains(LogType::Error, "Failed to load scene async: NoSuchScene"));
    EXPECT_EQ(LoadingView()->state(), ViewState::Hidden);
    EXPECT_TRUE(Views::Current()->ignoreTimeScale);
    // The game goes on: the next navigation loads.
    ScreenManager::Load(GameScreen::LevelSelectScene);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "LevelSelectScene");
}

TEST_F(ScreenFlowTest, ANavigationDuringALoadIsRefused) {
    Start();
    ScreenManager::Load(GameScreen::LevelSelectScene);
    LogCapture log;
    // Asked for while the first load is still running: it is turned away with a warning and not
    // queued for later.
    ScreenManager::Load(2, 1, 0);
    EXPECT_TRUE(log.Contains(LogType::Warning, "Load ignored: a scene is still loading"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "LevelSelectScene");
    EXPECT_EQ(std::count(events.begin(), events.end(), "Start"), 1);
    // The refusal comes before any effect on the save. Otherwise the progress would name level 2.1
    // while the game sits in the level select.
    EXPECT_NE(SaveFileManager::ReadOnlyState().CurrentProgress, GameProgress(2, 1, 0));
}

TEST_F(ScreenFlowTest, ALaterSceneKeepsTheFirstManagersRoot) {
    Start();
    // Kept as a plain address, to show after two more scenes that this same object is still the
    // one in charge.
    SceneObject* first = PersistentManagers::instance.get();
    ASSERT_NE(first, nullptr);
    ScreenManager::Load(GameScreen::LevelSelectScene);
    ASSERT_TRUE(Settle());
    ScreenManager::Load(GameScreen::MainMenuScene);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(PersistentManagers::instance.get(), first);
    int roots = 0;
    // The surviving root lives in the persistent scene, which scene changes leave alone. The
    // duplicates must be gone from there and from the active scene as well.
    for (SceneObject* root : world().persistentScene().GetRootObjects())
        roots += root->name() == "PersistentManagers";
    EXPECT_EQ(roots, 1);
    for (SceneObject* root : SceneManager::GetActiveScene().GetRootObjects())
        EXPECT_NE(root->name(), "PersistentManagers");
    // One manager answers: a single load and one set of events.
    EXPECT_EQ(std::count(events.begin(), events.end(), "Start"), 2);
}

// A name that is neither a level nor a screen logs an error but does not stop the arrival: the
// load finishes and the screen is taken to be the main menu.
TEST_F(ScreenFlowTest, ASceneNamedAfterNoScreenCountsAsTheMainMenu) {
    UseBuildList({"Oddly Named", "MainMenuScene"});
    LogCapture log;
    ASSERT_TRUE(SceneManager::LoadScene("Oddly Named"));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(log.Contains(LogType::Error, "Failed to parse scene name as a valid level or screen name."));
    EXPECT_EQ(ScreenManager::CurrentScreen(), GameScreen::MainMenuScene);
    EXPECT_FALSE(ScreenManager::IsLoading());
}

TEST_F(ScreenFlowTest, AMachineActionLeavesALevelByItsExitOrGoesStraightToTheScreen) {
    Start();
    Commit({1, 1, 0});
    ScreenManager::Load(GameScreen::LevelScene);
    ASSERT_TRUE(Settle());
    int completed = 0;
    // The handler refers to a local counter in a static event, so it is removed again as soon as
    // the action has run.
    const EventToken token = ExitTrigger::LevelCompleted.Add([&completed] { ++completed; });
    auto* exit = Make("Exit")->AddComponent<LoadGameScreen>();
    exit->Screen = GameScreen::LevelScene;
    // In this mode the destination comes from the Chapter and Level set below, here 2.1.
    exit->Mode = LoadGameScreen::LoadLevelMode::CustomLevel;
    exit->Chapter = 2;
    exit->Level = 1;
    StageScrap(5);
    exit->DoAction();
    ExitTrigger::LevelCompleted.Remove(token);
    EXPECT_EQ(completed, 1);
    // The exit commits the destination together with what the level staged.
    EXPECT_EQ(Committed().CurrentProgress, GameProgress(2, 1, 0));
    // Read before the load has settled: the exit writes the save during the action itself, not on
    // arrival.
    EXPECT_EQ(Committed().NumScrap, 5);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level2.1Scene");

    // Three more scrap would make the view read 8. Going to the level select drops them, so it
    // reads the committed 5 again.
    StageScrap(3);
    auto* toMenu = Make("ToMenu")->AddComponent<LoadGameScreen>();
    toMenu->Screen = GameScreen::LevelSelectScene;
    toMenu->DoAction();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "LevelSelectScene");
    EXPECT_EQ(SaveFileManager::ReadOnlyState().NumScrap, 5);
}

}  // namespace
