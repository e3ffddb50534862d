/*
 * Loads scenes and templates from JSON files and checks the objects, references and wake-up calls
 * that result. The fixture writes a build list, three scenes, a data asset and a template,
 * installs the content and then creates a World for the scenes to load into. Probe components
 * record their Awake and OnEnable calls in one shared list, which shows both the order of waking
 * and that templates stay asleep. Tests that need another build list rewrite BuildSettings.json
 * and call BuildSettings::Reload before loading.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "ContentFolder.h"
#include "engine/assets/BuildSettings.h"
#include "engine/assets/Resources.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

struct ProbeData : DataAsset {
    int power = 0;
};

// Shared by every Probe in the process and not owned by the fixture, so SetUp has to empty it or
// one test would see the calls of the test before.
std::vector<std::string> woken;

// Its fields cover the three kinds of value a scene file sets here: an asset through "$asset", an
// object of the same file through "$ref", and a plain number.
struct Probe : Behaviour {
    Handle<ProbeData> data;
    Handle<SceneObject> buddy;
    int count = 0;
    void Awake() override { woken.push_back(name() + ":Awake"); }
    void OnEnable() override { woken.push_back(name() + ":OnEnable"); }
};

class SceneFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        woken.clear();
        content.Write("BuildSettings.json", R"({"scenes":["Scenes/First","Scenes/Second","Scenes/Bad"]})");
        content.Write("Resources/Data/Probe.json", R"({"$type":"Test.ProbeData","power":9})");
        content.Write("Scenes/First.json", R"({"objects":[
            {"id":1,"name":"A","components":[{"type":"Test.Probe","fields":{"data":{"$asset":"Data/Probe"},"buddy":{"$ref":2}}}]},
            {"id":2,"name":"B","components":[{"type":"Test.Probe","fields":{"count":2}}]}]})");
        content.Write("Scenes/Second.json", R"({"objects":[{"name":"C"}]})");
        // D carries an unknown component type and a Probe with a word for its count; E is sound.
        // Both faults sit before E, so E shows that reading went on.
        content.Write("Scenes/Bad.json", R"({"objects":[
            {"name":"D","components":[{"type":"Spwaner"},{"type":"Test.Probe","fields":{"count":"many"}}]},
            {"name":"E"}]})");
        // The "$ref" points at the template's own object, which lets a test see whether a copy
        // refers to itself or still to the template.
        content.Write("Resources/Prefabs/Thing.json", R"({"objects":[{"id":1,"name":"Thing",
            "components":[{"type":"Test.Probe","fields":{"buddy":{"$ref":1},"count":4}}]}]})");
        // The files come first, then the install, then the World the scenes load into.
        Content::Install();
        world = std::make_unique<World>();
    }
    // Ends the World while the content folder is still there, as content is destroyed later with
    // the fixture.
    void TearDown() override { world.reset(); }

    ContentFolder content;
    std::unique_ptr<World> world;
};

}  // namespace

GRAVIK_REFLECT(ProbeData, "Test.ProbeData") {
    type.Base<DataAsset>().Field("power", &ProbeData::power);
}
GRAVIK_REFLECT(Probe, "Test.Probe") {
    type.Base<Behaviour>()
        .Field("data", &Probe::data)
        .Field("buddy", &Probe::buddy)
        .Field("count", &Probe::count);
}

TEST_F(SceneFilesTest, LoadsAListedSceneWithItsReferences) {
    ASSERT_TRUE(SceneManager::LoadScene("First"));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
    SceneObject* a = SceneObject::Find("A");
    ASSERT_NE(a, nullptr);
    auto* probe = a->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    ASSERT_TRUE(probe->data);
    EXPECT_EQ(probe->data->power, 9);
    // B comes after A in the file, so a reference may point forward to an object not yet read.
    EXPECT_EQ(probe->buddy.get(), SceneObject::Find("B"));
    // Both objects get Awake before either gets OnEnable, so OnEnable may rely on the other
    // objects of the scene having run Awake.
    EXPECT_EQ(woken, (std::vector<std::string>{"A:Awake", "B:Awake", "A:OnEnable", "B:OnEnable"}));
}

TEST_F(SceneFilesTest, AsyncLoadCompletesNextFrameAndUnknownNamesGiveNoOperation) {
    ASSERT_TRUE(SceneManager::LoadScene("First"));
    auto op = SceneManager::LoadSceneAsync("Second");
    ASSERT_NE(op, nullptr);
    // The request alone changes nothing that can be seen; the World's next Step completes it.
    EXPECT_FALSE(op->isDone());
    world->Step(1.0f / 60);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
    EXPECT_NE(SceneObject::Find("C"), nullptr);

    LogCapture log;
    EXPECT_EQ(SceneManager::LoadSceneAsync("Missing"), nullptr);
    EXPECT_FALSE(SceneManager::LoadScene("Missing"));
    // One error from the async call and one from the direct call.
    EXPECT_EQ(log.Count(LogType::Error), 2u);
    EXPECT_TRUE(log.Contains(LogType::Error, "Missing"));
}

TEST_F(SceneFilesTest, MalformedPartsAreOneLineEachAndTheRestLoads) {
    LogCapture log;
    ASSERT_TRUE(SceneManager::LoadScene("Bad"));
    EXPECT_NE(SceneObject::Find("E"), nullptr);
    SceneObject* d = SceneObject::Find("D");
    ASSERT_NE(d, nullptr);
    // The Probe is there although the component before it was unknown and its own count was
    // refused.
    EXPECT_NE(d->GetComponent<Probe>(), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "Scenes/Bad.json: objects[0].components[0]: unknown component type 'Spwaner'"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Scenes/Bad.json"));
    // One line for the unknown type and one for the bad count.
    EXPECT_EQ(log.Count(LogType::Error), 2u);
}

TEST_F(SceneFilesTest, TemplatesLoadAsResourcesAndCopyWithInnerReferences) {
    // This scene has no Probe, so whatever appears in woken later comes from the template or its
    // copy.
    ASSERT_TRUE(SceneManager::LoadScene("Second"));
    auto* tmpl = Resources::Load<SceneObject>("Prefabs/Thing");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_TRUE(woken.empty());  // templates never wake
    SceneObject* copy = Instantiate(*tmpl);
    ASSERT_NE(copy, nullptr);
    auto* probe = copy->GetComponent<Probe>();
    EXPECT_EQ(probe->count, 4);
    // The inner reference was moved to the copy; had it been copied as it was, it would point at
    // the template.
    EXPECT_EQ(probe->buddy.get(), copy);
    EXPECT_EQ(woken, (std::vector<std::string>{"Thing:Awake", "Thing:OnEnable"}));
}

TEST_F(SceneFilesTest, ScenePathsStayInsideTheContentFolder) {
    // Built from the root's own name, so that the folder beside it does not clash with one another
    // test root makes.
    const std::string outside = content.Root().filename().string() + "-outside";
    content.Write("../" + outside + "/Evil.json", R"({"objects":[{"name":"Evil"}]})");
    // The first entry is accepted in its short spelling, Scenes/First. The other two climb out of
    // the content folder and are dropped with one error each, which makes the 2 below.
    content.Write("BuildSettings.json",
                  R"({"scenes":["Scenes/./First", "../)" + outside + R"(/Evil", "Scenes/../.."]})");
    LogCapture log;
    BuildSettings::Reload();
    EXPECT_EQ(BuildSettings::ScenePaths(), std::vector<std::string>{"Scenes/First"});
    EXPECT_EQ(log.Count(LogType::Error), 2u);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "scenes[1]: '../" + outside + "/Evil' is not a path inside the content folder"));
    EXPECT_FALSE(SceneManager::LoadScene("Evil"));
    EXPECT_EQ(SceneObject::Find("Evil"), nullptr);
    // It lies outside the root, so removing the root would leave it behind.
    std::filesystem::remove_all(content.Root().parent_path() / outside);
}

TEST_F(SceneFilesTest, AFileThatIsNotASceneFailsToLoad) {
    content.Write("BuildSettings.json", R"({"scenes":["Scenes/List","Scenes/NoObjects","Scenes/Empty"]})");
    content.Write("Scenes/List.json", "[1, 2]");
    content.Write("Scenes/NoObjects.json", R"({"objects": 5})");
    // An empty list is a valid scene, unlike a file with a list at the top or a number under
    // "objects".
    content.Write("Scenes/Empty.json", R"({"objects": []})");
    BuildSettings::Reload();
    for (const char* name : {"List", "NoObjects"}) {
        LogCapture log;
        EXPECT_FALSE(SceneManager::LoadScene(name)) << name;
        EXPECT_EQ(log.Count(LogType::Error), 1u) << name;
        EXPECT_TRUE(log.Contains(LogType::Error, std::string("Scenes/") + name + ".json")) << name;
    }
    EXPECT_TRUE(SceneManager::LoadScene("Empty"));
}

TEST_F(SceneFilesTest, ANameWithPointsIsTheWholeLastPartOfItsPath) {
    content.Write("BuildSettings.json", R"({"scenes":["Scenes/First","Scenes/Levels/Level1.1Scene_Intro"]})");
    content.Write("Scenes/Levels/Level1.1Scene_Intro.json", R"({"objects":[{"name":"Gate"}]})");
    BuildSettings::Reload();
    EXPECT_EQ(BuildSettings::SceneNames(), (std::vector<std::string>{"First", "Level1.1Scene_Intro"}));
    EXPECT_EQ(BuildSettings::IndexOf("Level1.1Scene_Intro"), 1);
    // The name is not cut at its first point, so the shorter form is unknown and gives -1.
    EXPECT_EQ(BuildSettings::IndexOf("Level1"), -1);
    EXPECT_EQ(BuildSettings::FileOf("Level1.1Scene_Intro"), "Scenes/Levels/Level1.1Scene_Intro.json");
    EXPECT_TRUE(SceneManager::LoadScene("Level1.1Scene_Intro"));
    EXPECT_NE(SceneObject::Find("Gate"), nullptr);
}
