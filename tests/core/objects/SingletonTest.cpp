/*
 * Exercises three kinds of singleton: plain objects built on first use, components that live in a
 * scene, and assets read from content. The plain ones are tested for racing and failing
 * construction. The component ones are tested for who becomes the instance when one is placed,
 * found, made on demand or loaded from a template, and for what happens once its scene or World
 * ends. The asset ones are tested with and without a stored file.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ContentFolder.h"
#include "EngineTest.h"
#include "core/objects/BaseSingleton.h"
#include "core/objects/SingletonAsset.h"
#include "core/objects/SingletonBehaviour.h"
#include "engine/assets/Content.h"
#include "engine/assets/Resources.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneManager.h"

using engine::Handle;
using engine::LogCapture;
using engine::LogType;
using engine::SceneManager;
using engine::SceneObject;

using namespace Gravik;

namespace {

std::atomic<int> slowMade{0};
// The 20 ms sleep keeps construction running long enough for other threads to arrive while the
// object is half made.
struct Slow : BaseSingleton<Slow> {
    Slow() {
        ++slowMade;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
};

// The first construction sees 1 > 0, leaves 0 and throws; the second sees 0 > 0, which is false,
// and completes.
int failuresLeft = 1;
struct Fragile : BaseSingleton<Fragile> {
    Fragile() {
        if (failuresLeft-- > 0) throw std::runtime_error("not yet");
    }
};

// Each test has singleton types of its own: a type that has once made its instance stays that way.
struct Placed : SingletonBehaviour<Placed> {
    int initialized = 0;
    // Calls the base step first and then counts, so the test can see that a component which lost
    // the contest still runs through here.
    void Initialize() override {
        SingletonBehaviour::Initialize();
        ++initialized;
    }
};
struct MadeFirst : SingletonBehaviour<MadeFirst> {};
struct MadeInAnEarlierGame : SingletonBehaviour<MadeInAnEarlierGame> {};
struct Found : SingletonBehaviour<Found> {};

// Made from a template resource when Instance has to make one.
struct Loaded : SingletonBehaviour<Loaded>, LoadableFrom<Loaded> {
    // Relative to the Resources folder and without extension: here it leads to
    // Resources/Managers/Loaded.json.
    static constexpr const char* kResourcePath = "Managers/Loaded";
    int level = 0;
};
struct LoadedWithoutTemplate : SingletonBehaviour<LoadedWithoutTemplate>,
                               LoadableFrom<LoadedWithoutTemplate> {
    static constexpr const char* kResourcePath = "Managers/Missing";
};

struct DifficultyTestSettings : SingletonAsset<DifficultyTestSettings> {
    int profiles = 3;
};
struct StoredTestSettings : SingletonAsset<StoredTestSettings> {
    int profiles = 3;
};

}  // namespace

GRAVIK_REFLECT(MadeFirst, "Tests.MadeFirst") {
    type.Base<engine::Behaviour>();
}
GRAVIK_REFLECT(MadeInAnEarlierGame, "Tests.MadeInAnEarlierGame") {
    type.Base<engine::Behaviour>();
}
GRAVIK_REFLECT(Loaded, "Tests.Loaded") {
    type.Base<engine::Behaviour>().Field("level", &Loaded::level);
}
GRAVIK_REFLECT(LoadedWithoutTemplate, "Tests.LoadedWithoutTemplate") {
    type.Base<engine::Behaviour>();
}
GRAVIK_REFLECT(DifficultyTestSettings, "DifficultyTestSettings") {
    type.Base<engine::DataAsset>().Field("profiles", &DifficultyTestSettings::profiles);
}
// The reflected name does double duty: it is the "$type" value in the stored JSON and the file's
// base name under Resources.
GRAVIK_REFLECT(StoredTestSettings, "StoredTestSettings") {
    type.Base<engine::DataAsset>().Field("profiles", &StoredTestSettings::profiles);
}

namespace {

TEST(BaseSingletonTest, ConcurrentFirstCallsMakeOneObject) {
    EXPECT_FALSE(Slow::IsInitialized());
    std::vector<std::thread> threads;
    // Sized up front so each thread writes an element of its own, with no lock and no
    // reallocation; reading waits until the joins.
    std::vector<Slow*> seen(8, nullptr);
    for (int i = 0; i < 8; ++i) threads.emplace_back([&seen, i] { seen[i] = &Slow::Instance(); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(slowMade.load(), 1);
    for (Slow* s : seen) EXPECT_EQ(s, &Slow::Instance());
    EXPECT_TRUE(Slow::IsInitialized());
}

TEST(BaseSingletonTest, AFailedConstructionStoresNothing) {
    EXPECT_THROW(Fragile::Instance(), std::runtime_error);
    EXPECT_FALSE(Fragile::IsInitialized());
    // The throw left no instance behind, so this call constructs again rather than returning a
    // half-made object.
    Fragile& made = Fragile::Instance();
    EXPECT_EQ(&made, &Fragile::Instance());
}

class SingletonBehaviourTest : public EngineTest {};

TEST_F(SingletonBehaviourTest, TheFirstSceneComponentWinsLaterOnesDestroyThemselves) {
    SceneObject* first = Make("First");
    Placed* winner = first->AddComponent<Placed>();
    SceneObject* second = Make("Second");
    Placed* loser = second->AddComponent<Placed>();
    Handle<SceneObject> secondHandle(second);

    EXPECT_EQ(&Placed::Instance(), winner);
    EXPECT_EQ(loser->initialized, 1);  // the subclass's step still ran
    EXPECT_TRUE(second->IsDestroyed());
    EXPECT_TRUE(secondHandle);  // freed at the end of the frame phase, not at once
    Step();
    EXPECT_FALSE(secondHandle);
    EXPECT_EQ(&Placed::Instance(), winner);

    // Once the scene that held it is gone, a new scene's component takes over.
    engine::Scene& old = SceneManager::GetActiveScene();
    // The old scene's reference was taken first, since GetActiveScene returns the new one from
    // here on. The new scene is active before the old one unloads, and the unload is asynchronous,
    // so frames have to run before the instance is gone.
    SceneManager::SetActiveScene(SceneManager::CreateScene("Next"));
    SceneManager::UnloadSceneAsync(old);
    Step(2);
    EXPECT_FALSE(Placed::HasInstance());
    Placed* next = Make("Third")->AddComponent<Placed>();
    EXPECT_TRUE(Placed::HasInstance());
    EXPECT_EQ(&Placed::Instance(), next);
}

TEST_F(SingletonBehaviourTest, AnInstanceMadeOnDemandStaysTheInstance) {
    EXPECT_FALSE(MadeFirst::HasInstance());
    MadeFirst& made = MadeFirst::Instance();
    // An object made on demand takes the reflected type name, not the C++ one.
    EXPECT_EQ(made.sceneObject().name(), "Tests.MadeFirst");
    EXPECT_EQ(made.sceneObject().scene(), &SceneManager::GetActiveScene());

    // A component placed later neither takes over nor destroys itself.
    SceneObject* placed = Make("Placed");
    placed->AddComponent<MadeFirst>();
    Step();
    EXPECT_FALSE(placed->IsDestroyed());
    EXPECT_EQ(&MadeFirst::Instance(), &made);

    // With the made one gone, Instance finds the placed one.
    engine::Object::Destroy(&made.sceneObject());
    Step();
    // HasInstance answers false although a placed component exists; the call to Instance is what
    // looks for it.
    EXPECT_FALSE(MadeFirst::HasInstance());
    EXPECT_EQ(&MadeFirst::Instance(), placed->GetComponent<MadeFirst>());
}

// What Instance made in one World (one game, one test) says nothing of the next.
TEST(SingletonBehaviourWorldTest, AComponentOfTheNextWorldBecomesTheInstanceAgain) {
    {
        // The inner scope ends this World, and the instance made in it, before the next World is
        // built.
        engine::World world;
        MadeInAnEarlierGame::Instance();
    }
    engine::World world;
    auto* placed = SceneObject::Create("Placed")->AddComponent<MadeInAnEarlierGame>();
    EXPECT_TRUE(MadeInAnEarlierGame::HasInstance());
    EXPECT_EQ(&MadeInAnEarlierGame::Instance(), placed);
    // A second one destroys its own object, as in any World where Instance made none.
    SceneObject* second = SceneObject::Create("Second");
    second->AddComponent<MadeInAnEarlierGame>();
    EXPECT_TRUE(second->IsDestroyed());
}

TEST_F(SingletonBehaviourTest, InstanceFindsAnActiveComponentBeforeMakingOne) {
    SceneObject* hidden = Make("Hidden");
    hidden->SetActive(false);
    hidden->AddComponent<Found>();  // inactive: not awake, not findable
    EXPECT_FALSE(Found::HasInstance());
    Found& made = Found::Instance();
    EXPECT_NE(&made.sceneObject(), hidden);
    // Counts the hidden root and the newly made one, so nothing else was created.
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 2);
}

TEST_F(SingletonBehaviourTest, ALoadableSingletonIsMadeFromItsTemplate) {
    ContentFolder content;
    content.Write("BuildSettings.json", R"({"scenes": []})");
    // The file's level is 7 while a fresh component has 0, so the value shows that the template
    // was used. The object's own name, FromFile, is replaced by the reflected type name.
    content.Write(
        "Resources/Managers/Loaded.json",
        R"({"objects":[{"name":"FromFile","components":[{"type":"Tests.Loaded","fields":{"level":7}}]}]})");
    LogCapture capture;
    EXPECT_FALSE(Loaded::HasInstance());
    Loaded& made = Loaded::Instance();
    EXPECT_EQ(made.level, 7);
    // The path it was made from is the one it answers.
    EXPECT_EQ(static_cast<const ILoadable&>(made).ResourcePath(), "Managers/Loaded");
    EXPECT_EQ(made.sceneObject().name(), "Tests.Loaded");
    EXPECT_EQ(made.sceneObject().scene(), &SceneManager::GetActiveScene());
    // The instance has to be a copy living in the scene, not the loaded template itself.
    EXPECT_FALSE(made.sceneObject().IsTemplate());
    EXPECT_EQ(&Loaded::Instance(), &made);
    EXPECT_TRUE(capture.Entries().empty());
    engine::Resources::UnloadAll();
}

TEST_F(SingletonBehaviourTest, ALoadableSingletonWithoutItsTemplateIsLoggedAndMadeEmpty) {
    ContentFolder content;
    content.Write("BuildSettings.json", R"({"scenes": []})");
    LogCapture capture;
    // No file is written for Managers/Missing, so there is nothing to load; Instance reports that
    // and still returns a component on a new object.
    LoadedWithoutTemplate& made = LoadedWithoutTemplate::Instance();
    EXPECT_EQ(made.sceneObject().name(), "Tests.LoadedWithoutTemplate");
    EXPECT_EQ(&LoadedWithoutTemplate::Instance(), &made);
    EXPECT_TRUE(capture.Contains(LogType::Error, "Managers/Missing"));
}

TEST(SingletonAssetTest, AMissingAssetWarnsOnceAndRunsOnADefault) {
    LogCapture capture;
    DifficultyTestSettings& settings = DifficultyTestSettings::Instance();
    EXPECT_EQ(settings.profiles, 3);
    EXPECT_EQ(&DifficultyTestSettings::Instance(), &settings);
    // Comparing the whole list proves that two Instance calls gave a single warning.
    EXPECT_EQ(capture.Messages(LogType::Warning),
              (std::vector<std::string>{
                  "DifficultyTestSettings asset not found at "
                  "'Assets/Resources/DifficultyTestSettings.asset' so a new one has been created."}));
}

TEST(SingletonAssetTest, TheStoredAssetIsLoadedByTheTypeName) {
    // The process id keeps test runs that share a temp directory out of each other's folders.
    const auto root =
        std::filesystem::temp_directory_path() / ("gravik-singleton-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Resources");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the content root is set.
    std::ofstream(root / "BuildSettings.json") << R"({"scenes": []})";
    std::ofstream(root / "Resources" / "StoredTestSettings.json")
        << R"({"$type": "StoredTestSettings", "profiles": 5})";
    engine::Content::SetRoot(root);

    LogCapture capture;
    StoredTestSettings& settings = StoredTestSettings::Instance();
    // The 5 comes from the file; the field's default of 3 would mean that the stored asset was not
    // used.
    EXPECT_EQ(settings.profiles, 5);
    EXPECT_EQ(&StoredTestSettings::Instance(), &settings);
    EXPECT_TRUE(capture.Entries().empty());

    // Content is reset before the folder is deleted so that its root does not keep pointing at a
    // path that is gone.
    engine::Content::Reset();
    std::filesystem::remove_all(root);
}

}  // namespace
