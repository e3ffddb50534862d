#include <gtest/gtest.h>

#include <string>

#include "ContentFolder.h"
#include "EngineTest.h"
#include "app/startup/GravikLogHandler.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/base/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneManager.h"
#include "services/settings/GravikApplicationSettings.h"

using namespace engine;
using namespace Gravik;

namespace {

class Probe : public Behaviour {};

class LogHandlerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::SetActiveScene(SceneManager::CreateScene("S"));
        GravikApplicationSettings::Instance().Version = "V";
        GravikLogHandler::Initialize();  // after the capture: its lines end in the capture
        log.Clear();                     // the settings asset's own warning, when it is not shipped
    }
    static std::string Context(const std::string& path, const std::string& scene = "S",
                               const std::string& version = "V") {
        return "\nAdditional info:\n - Path: " + path + "\n - Scene: " + scene + "\n - Version: " + version;
    }

    LogCapture log;
};

TEST_F(LogHandlerTest, ErrorsEndWithThePathOfWhatLoggedThemTheSceneAndTheVersion) {
    SceneObject* level = Make("Level");
    SceneObject* hero = Make("Hero", &level->transform());
    auto* component = hero->AddComponent<Probe>();
    SceneObject* odd = Make("Odd{0}{1", &level->transform());
    auto* asset = new TextAsset();

    const struct {
        const char* what;
        const Object* context;
        std::string path;
    } cases[] = {
        {"no context", nullptr, "???"},
        {"scene object", hero, "/Level/Hero"},
        {"component", component, "/Level/Hero"},
        {"name with braces", odd, "/Level/Odd{0}{1"},
        {"data asset", asset, "???"},
    };
    for (const auto& c : cases) {
        log.Clear();
        Log::Error("it broke {0}", c.context);
        ASSERT_EQ(log.Messages(LogType::Error).size(), 1u) << c.what;
        EXPECT_EQ(log.Messages(LogType::Error)[0], "it broke {0}" + Context(c.path)) << c.what;
    }
    Object::DestroyImmediate(asset);
}

TEST_F(LogHandlerTest, OtherLinesAndExceptionsPassUnchanged) {
    SceneObject* hero = Make("Hero");
    Log::Warning("careful", hero);
    Log::Info("hello", hero);
    Log::Exception(std::runtime_error("thrown"), hero);
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"careful", "hello", "thrown"}));
}

TEST_F(LogHandlerTest, InstallingItAgainAddsTheContextOnce) {
    GravikLogHandler::Initialize();
    GravikLogHandler::Initialize();
    Log::Error("once");
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"once" + Context("???")});
}

TEST_F(LogHandlerTest, TheSceneAndVersionAreReadWhenTheErrorIsLogged) {
    SceneManager::SetActiveScene(SceneManager::CreateScene("Level1.1Scene"));
    GravikApplicationSettings::Instance().Version = "";
    Log::Error("late");
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"late" + Context("???", "Level1.1Scene", "")});
}

TEST(LogHandlerWithoutWorld, ErrorsPassWithoutContextWhenNoSceneCanBeAsked) {
    LogCapture log;
    GravikLogHandler::Initialize();
    Log::Error("early");
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"early"});
}

// Reading the version may load the settings asset, and a broken asset logs an error of its own:
// that error must not ask for the version again.
TEST(LogHandlerWithBrokenSettings, AnErrorWhileGatheringTheContextIsLoggedWithoutIt) {
    ContentFolder content;
    content.Write("Resources/Editions/Gravik/GravikApplicationSettings.json", "{ not json");
    Resources::UnloadAll();
    World world;
    LogCapture log;
    GravikLogHandler::Initialize();
    Log::Error("outer");
    ASSERT_FALSE(log.Messages(LogType::Error).empty());
    EXPECT_EQ(log.Messages(LogType::Error).back().rfind("outer\nAdditional info:\n - Path: ???", 0), 0u);
}

// The settings asset itself fails to read while the handler is installed: the handler's own
// question for the version must not start that load over (it would report a cycle first).
TEST(LogHandlerWithBrokenSettings, AnUnreadableSettingsAssetIsReportedAsWhatItIs) {
    ContentFolder content;
    World world;
    Object::DestroyImmediate(&GravikApplicationSettings::Instance());  // one an earlier test left
    const std::string file = "Resources/" + GravikApplicationSettings::InstanceResourcePath() + ".json";
    content.Write(file, "{ not json");
    Resources::UnloadAll();
    LogCapture log;
    GravikLogHandler::Initialize();
    GravikApplicationSettings::Instance();
    const std::vector<std::string> errors = log.Messages(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind(file + ": not valid JSON", 0), 0u) << errors[0];
    // The version is not known while the asset that holds it loads.
    EXPECT_TRUE(errors[0].ends_with("\n - Version: ")) << errors[0];
    EXPECT_EQ(log.Messages(LogType::Warning).size(), 1u);  // one default made, not two
}

}  // namespace
