/*
 * Loads, replaces and unloads scenes through SceneManager and checks the order in which events and
 * lifecycle calls come out. The fixture keeps scenes as parsed JSON and installs two hooks, one
 * that says whether a name exists and one that decodes it into the scene it is handed. Recorder
 * components write lines such as "A:Awake" to a shared log, and the tests compare that log around
 * a load or a Step. Deferred work, such as an async load or the OnDestroy of replaced objects,
 * shows up after a Step.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Recorder.h"
#include "SceneTest.h"
#include "engine/base/Log.h"
#include "engine/reflect/Json.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneSerializer.h"

using namespace engine;

namespace {

using Lines = std::vector<std::string>;

// Scene files held in memory, served through the loader hook as the content module would.
class SceneManagerTest : public SceneTest {
protected:
    std::map<std::string, nlohmann::json> files;

    void SetUp() override {
        SceneTest::SetUp();
        // Both hooks capture this, so they must not outlive the fixture; TearDown puts empty ones
        // in their place.
        SceneManager::SetLoader([this](std::string_view name) { return files.count(std::string(name)) > 0; },
                                [this](Scene& scene, std::string_view name) {
                                    // at() throws on a name that isn't in files, so this hook
                                    // counts on the other one having said yes to the same name.
                                    SceneSerializer::Decode(files.at(std::string(name)), scene,
                                                            std::string(name));
                                    return true;
                                });
        // A's probe names B, which comes later in the file, so it is found only if B exists before
        // A wakes. Off is inactive and must leave no line in the log.
        files["Scenes/Level"] = nlohmann::json::parse(R"({"objects":[
            {"name":"A","components":[{"type":"Test.Recorder","fields":{"probe":"B"}}],
             "children":[{"name":"A1","components":[{"type":"Test.Recorder"}]}]},
            {"name":"B","components":[{"type":"Test.Recorder","fields":{"probe":"A1"}}]},
            {"name":"Off","active":false,"components":[{"type":"Test.Recorder"}]}]})");
        files["Scenes/Menu"] =
            nlohmann::json::parse(R"({"objects":[{"name":"M","components":[{"type":"Test.Recorder"}]}]})");
        Recorder::Log().clear();
    }
    void TearDown() override {
        SceneTest::TearDown();
        SceneManager::SetLoader({}, {});
    }
};

}  // namespace

TEST_F(SceneManagerTest, ALoadCreatesEverythingThenAwakesThenEnables) {
    ASSERT_TRUE(SceneManager::LoadScene("Scenes/Level"));
    // Awake goes through the tree parent first (A, A1, B), and OnEnable follows as a second pass
    // in the same order.
    EXPECT_EQ(Recorder::Log(), (Lines{"A:Awake", "A:found B", "A1:Awake", "B:Awake", "B:found A1",
                                      "A:OnEnable", "A1:OnEnable", "B:OnEnable"}));
    Scene& level = SceneManager::GetActiveScene();
    EXPECT_EQ(level.name(), "Level");
    // The roots are A, B and Off; A1 is a child and isn't counted.
    EXPECT_EQ(level.rootCount(), 3);
    EXPECT_EQ(level.GetRootObjects()[2]->name(), "Off");
    Step();
    EXPECT_EQ(Recorder::Log().back(), "B:Update");
}

TEST_F(SceneManagerTest, ASingleLoadReplacesEverySceneButThePersistentOne) {
    SceneObject* keeper = Make("Keeper");
    keeper->AddComponent<Recorder>();
    // Takes Keeper out of Untitled, which the single load below unloads. Its new scene is left out
    // of sceneCount: the 2 below are Untitled and Menu.
    SceneObject::DontDestroyOnLoad(keeper);
    Make("Doomed")->AddComponent<Recorder>();
    ASSERT_TRUE(SceneManager::LoadScene("Scenes/Menu", LoadSceneMode::Additive));
    EXPECT_EQ(SceneManager::sceneCount(), 2);

    Lines events;
    SceneManager::sceneUnloaded().Add([&](Scene& s) { events.push_back("unloaded " + s.name()); });
    SceneManager::activeSceneChanged().Add(
        [&](Scene& from, Scene& to) { events.push_back("active " + from.name() + " -> " + to.name()); });
    SceneManager::sceneLoaded().Add([&](Scene& s, LoadSceneMode) { events.push_back("loaded " + s.name()); });
    Recorder::Log().clear();
    ASSERT_TRUE(SceneManager::LoadScene("Scenes/Level"));
    // The old scenes go before the active scene changes, and sceneLoaded comes last, when Level is
    // already active.
    EXPECT_EQ(events,
              (Lines{"unloaded Untitled", "unloaded Menu", "active Untitled -> Level", "loaded Level"}));
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetSceneAt(0), &SceneManager::GetActiveScene());
    EXPECT_EQ(SceneManager::GetSceneByName("Menu"), nullptr);

    // Cleared after the load, so the OnDisable and OnDestroy lines found below must have been
    // written during the Step: LoadScene returns before the old objects are destroyed.
    Recorder::Log().clear();
    Step();
    const Lines& log = Recorder::Log();
    for (const char* gone : {"Doomed:OnDisable", "Doomed:OnDestroy", "M:OnDisable", "M:OnDestroy"})
        EXPECT_NE(std::find(log.begin(), log.end(), gone), log.end()) << gone;
    EXPECT_EQ(SceneObject::Find("Doomed"), nullptr);
    EXPECT_EQ(SceneObject::Find("Keeper"), keeper);
    EXPECT_EQ(std::find(log.begin(), log.end(), "Keeper:OnDestroy"), log.end());
}

TEST_F(SceneManagerTest, AnAsyncLoadCompletesAtTheStartOfTheNextFrame) {
    auto op = SceneManager::LoadSceneAsync("Scenes/Menu");
    ASSERT_NE(op, nullptr);
    int completions = 0;
    op->completed.Add([&](AsyncOperation& done) {
        ++completions;
        // The operation must already count as done when its handlers run.
        EXPECT_TRUE(done.isDone());
    });
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(op->progress(), 0.0f);
    EXPECT_EQ(SceneManager::GetSceneByName("Menu"), nullptr);
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
    // Loaded before Start, so the new objects run their first frame at once.
    EXPECT_EQ(Recorder::Log(), (Lines{"M:Awake", "M:OnEnable", "M:Start", "M:Update"}));
}

TEST_F(SceneManagerTest, AnUnknownSceneGivesNoOperationAndOneLogLine) {
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene("Scenes/Nowhere"));
    EXPECT_EQ(SceneManager::LoadSceneAsync("Scenes/Nowhere"), nullptr);
    // One error from each of the two calls, each naming the scene that was asked for.
    ASSERT_EQ(log.Count(LogType::Error), 2u);
    for (const std::string& line : log.Messages(LogType::Error))
        EXPECT_NE(line.find("Scenes/Nowhere"), std::string::npos);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Untitled");
}

TEST_F(SceneManagerTest, UnloadingAnAdditiveSceneWaitsForTheNextFrame) {
    ASSERT_TRUE(SceneManager::LoadScene("Scenes/Menu", LoadSceneMode::Additive));
    Scene* menu = SceneManager::GetSceneByName("Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Untitled");
    EXPECT_TRUE(SceneManager::SetActiveScene(*menu));

    // Menu is the active scene here, so its unloading also has to hand that role back to Untitled.
    // The menu pointer must not be used after the Step, which removes the scene.
    auto op = SceneManager::UnloadSceneAsync(*menu);
    ASSERT_NE(op, nullptr);
    EXPECT_NE(SceneManager::GetSceneByName("Menu"), nullptr);
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::GetSceneByName("Menu"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Untitled");
    EXPECT_EQ(Recorder::Log().back(), "M:OnDestroy");

    LogCapture log;
    EXPECT_EQ(SceneManager::UnloadSceneAsync(SceneManager::GetActiveScene()), nullptr);  // the last one
    EXPECT_EQ(log.Count(LogType::Error), 1u);
}
