// Every platform format goes through the one field walk, as scene files, templates and data assets
// do (tests/engine/assets/FieldWalkerTest.cpp): a misspelt key warns once naming the file and the
// key's path, and the rest loads; a value of the wrong type is an error naming the file and the
// path. One row per format.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ContentFolder.h"
#include "EngineTest.h"
#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimController.h"
#include "engine/assets/BuildSettings.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/base/Log.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/bt/Composites.h"
#include "engine/input/InputSystem.h"
#include "engine/io/Files.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/talk/Database.h"
#include "engine/talk/TalkSystem.h"

using namespace engine;

namespace {

// Declared ahead because the two types need each other: Format's loader takes the fixture by
// reference, and the fixture has Format as its parameter type.
class ContentFormatsTest;

// The formats' caches, which outlive a world: the next test reads its own files.
void ForgetWhatWasRead() {
    SoundLibrary::Reset();
    SortingLayer::Reset();
    InputSystem::Reset();
    Resources::UnloadAll();
    // Sets all 32 bits for all 32 layers, so each layer touches every other again after the
    // collision row has narrowed the default layer's mask.
    for (int layer = 0; layer < 32; ++layer) Physics2D::SetLayerCollisionMask(layer, ~0);
}

// One format: how the game reads a text of it, and what it gives back of the value the text sets
// correctly (3 in every row's texts, unless said otherwise).
struct Format {
    // Also becomes the end of the test's name, so it may hold only letters, digits and underscores
    // and must differ from row to row.
    const char* name;
    // Writes the text where the game looks for that format, makes the game read it and returns one
    // number from the result. A negative number means that nothing usable came back, so it can't
    // be mistaken for the expected value.
    std::function<int(ContentFormatsTest&, const std::string& text)> load;
    std::string misspelt;   // a text with one misspelt key
    std::string warning;    // the one line it gives ("{data}": the test's data folder)
    std::string wrongType;  // the same with a value of the wrong type
    std::string error;      // the one line that gives
    int value = 3;
};

class ContentFormatsTest : public EngineTest, public ::testing::WithParamInterface<Format> {
public:
    // Public, like the two names brought in below, because the loaders are free functions and
    // reach the folder through a reference to the fixture.
    ContentFolder content;
    using EngineTest::dataFolder;
    using EngineTest::Make;

    void SetUp() override {
        EngineTest::SetUp();
        content.Write("BuildSettings.json", R"({"scenes":[]})");
    }
    void TearDown() override {
        // The caches are static and would carry this row's values into the next one, which reads
        // the same paths with other contents.
        ForgetWhatWasRead();
        EngineTest::TearDown();
    }

    std::string Expand(std::string line) const {
        const std::string token = "{data}";
        // Replaces the first token only, and a line without one comes back unchanged. The data
        // folder differs from run to run, so the table can't spell it out.
        if (auto at = line.find(token); at != std::string::npos)
            line.replace(at, token.size(), dataFolder().string());
        return line;
    }

    // A w x h image at the resource path.
    void WriteImage(const std::string& path, int w, int h) {
        Texture2D t(w, h);
        const auto bytes = t.EncodeToPNG();
        // Built from a pair of iterators, since PNG data contains zero bytes and a string made
        // from a plain pointer would end at the first.
        content.Write("Resources/" + path + ".png", std::string(bytes.begin(), bytes.end()));
    }

    // The input project: the action Jump (3) on Space for player 0.
    void WriteProject() {
        content.Write(InputSystem::ProjectFile, R"({"categories": [{"id": 0, "name": "Default"}],
            "actions": [{"id": 3, "name": "Jump", "type": "button"}], "players": [{"id": 0, "name": "Player0"}],
            "maps": [{"player": 0, "controller": "keyboard", "category": 0,
                      "bindings": [{"action": "Jump", "element": "Space"}]}]})");
    }
};

int LoadController(ContentFormatsTest& t, const std::string& text) {
    t.content.Write("Resources/Animators/Walk.json", text);
    auto* controller = Resources::Load<AnimController>("Animators/Walk");
    // A controller object can exist without a usable definition, so both pointers are tested
    // before the first state is read.
    const AnimControllerDef* def = controller ? controller->Definition() : nullptr;
    return def ? static_cast<int>(def->layers[0].states[0].speed) : -1;
}

int LoadClip(ContentFormatsTest& t, const std::string& text) {
    t.content.Write("Resources/Anim/Walk.json", text);
    auto clip = AnimClip::Load("Anim/Walk");
    return clip ? static_cast<int>(clip->frameRate) : -1;
}

int LoadMixer(ContentFormatsTest& t, const std::string& text) {
    t.content.Write("Resources/Audio/Mixer.json", text);
    auto* mixer = Resources::Load<AudioMixer>("Audio/Mixer");
    AudioMixerGroup* master = mixer ? mixer->FindGroup("Master") : nullptr;
    return master ? static_cast<int>(master->volumeDb()) : -1;
}

int LoadSoundGroups(ContentFormatsTest& t, const std::string& text) {
    t.content.Write("Resources/Audio/SoundGroups/Walk.json", text);
    // The group is looked up by the name inside the file, "Step", and not by the file's name,
    // "Walk".
    const SoundGroup* group = SoundLibrary::FindGroup("Step");
    return group ? static_cast<int>(group->maxDistance) : -1;
}

int LoadSpriteSide(ContentFormatsTest& t, const std::string& text) {
    // The JSON only describes the image beside it, so a real image has to exist for the sprite to
    // load.
    t.WriteImage("Sprites/Walk", 2, 2);
    t.content.Write("Resources/Sprites/Walk.json", text);
    Sprite* sprite = Resources::Load<Sprite>("Sprites/Walk");
    return sprite ? static_cast<int>(sprite->pixelsPerUnit()) : -1;
}

int LoadSortingLayers(ContentFormatsTest& t, const std::string& text) {
    t.content.Write("SortingLayers.json", text);
    // Drops the layers read earlier, so that the next line reads the file just written.
    SortingLayer::Reset();
    return static_cast<int>(SortingLayer::layers().size());
}

// How many layers the default layer touches.
int LoadLayerCollisions(ContentFormatsTest& t, const std::string& text) {
    t.content.Write(Physics2D::LayerCollisionsFile, text);
    Physics2D::LoadLayerCollisions();
    // The mask has one bit per layer, so its set bits are the layers touched: [1,2,3] gives 3. The
    // cast is needed because std::popcount takes unsigned types only.
    return std::popcount(static_cast<uint32_t>(Physics2D::GetLayerCollisionMask(0)));
}

int LoadInputProject(ContentFormatsTest& t, const std::string& text) {
    t.content.Write(InputSystem::ProjectFile, text);
    // Start reads the project file, so the text must be written and the old state dropped before
    // it.
    InputSystem::Reset();
    InputSystem::Start();
    return InputSystem::actions().empty() ? -1 : InputSystem::actions()[0].id;
}

// 3 when the player's file moved Jump to E, 1 when the project's Space stayed.
int LoadInputBindings(ContentFormatsTest& t, const std::string& text) {
    // The bindings refer to an action and a player of the project, so the project has to be in
    // place before the player's file is read.
    t.WriteProject();
    if (!Files::WriteAllText(t.dataFolder() / InputSystem::BindingsFile, text)) return -2;
    InputSystem::Reset();
    InputSystem::Start();
    const Player* player = InputSystem::GetPlayer(0);
    const ActionBinding* jump = player ? player->FirstBinding(3) : nullptr;
    // The four results keep the cases apart: -2 for a file that could not be written, -1 for no
    // binding at all, 1 for the project's Space and 3 for the player's E.
    return !jump ? -1 : jump->elementIdentifier == "E" ? 3 : 1;
}

int LoadBehaviourTree(ContentFormatsTest& t, const std::string& text) {
    t.content.Write("Resources/Trees/Walk.json", text);
    SceneObject* monster = t.Make("Monster");
    // Switched off until treeAsset is set. On an active object the component would wake inside
    // AddComponent, before it knew which tree to load.
    monster->SetActive(false);
    auto* tree = monster->AddComponent<BehaviorTree>();
    tree->treeAsset = "Trees/Walk";
    monster->SetActive(true);
    // No Wait task is found when the tree did not load, which gives -1.
    auto* wait = tree->FindTask<Wait>();
    return wait ? static_cast<int>(wait->duration.Get()) : -1;
}

int LoadDatabase(ContentFormatsTest& t, const std::string& text) {
    t.content.Write("Resources/Data/Talk.json", text);
    auto* db = Resources::Load<talk::Database>("Data/Talk");
    return db && !db->actors.empty() ? db->actors[0].id : -1;
}

int LoadTalkSave(ContentFormatsTest& t, const std::string& text) {
    auto* talk = t.Make("Talk")->AddComponent<talk::TalkSystem>();
    // The save text is applied directly and no file is written, which is why this row's messages
    // begin with "conversation save data" and not with a path.
    if (!talk->ApplySaveText(text)) return -1;
    return static_cast<int>(talk->GetVariable("gold").AsInt());
}

int LoadBuildSettings(ContentFormatsTest& t, const std::string& text) {
    t.content.Write("BuildSettings.json", text);
    // The fixture's SetUp wrote this file with an empty scene list. Reload makes the new text
    // count.
    BuildSettings::Reload();
    return static_cast<int>(BuildSettings::ScenePaths().size());
}

// In each row the misspelt key stands beside a correct value, so the loader's number proves that
// the rest was read. In the first row "sped" gives the warning while "speed":3 still arrives as 3.
// The ends of many error lines tell how much is lost, from a single entry up to the whole file.
// The last row expects 1, the number of scene paths in its text.
const Format kFormats[] = {
    {"AnimatorController", LoadController,
     R"({"$type":"AnimController","layers":[{"states":[{"name":"A","speed":3,"sped":2}]}]})",
     "Resources/Animators/Walk.json: layers[0].states[0].sped: AnimController.State has no field 'sped'",
     R"({"$type":"AnimController","layers":[{"states":[{"name":"A","speed":"fast"}]}]})",
     "Resources/Animators/Walk.json: layers[0].states[0].speed: expected a number, found a text; animators "
     "given it stay idle",
     3},
    {"AnimationClip", LoadClip, R"({"frameRate":3,"lop":false})",
     "Resources/Anim/Walk.json: lop: AnimClip.File has no field 'lop'",
     R"({"frameRate":3,"events":[{"time":"soon","function":"F"}]})",
     "Resources/Anim/Walk.json: events[0].time: expected a number, found a text"},
    {"AudioMixer", LoadMixer, R"({"groups":[{"name":"Master","volume":3,"volme":1}]})",
     "Resources/Audio/Mixer.json: groups[0].volme: AudioMixer.Group has no field 'volme'",
     R"({"groups":[{"name":"Master","volume":"loud"}]})",
     "Resources/Audio/Mixer.json: groups[0].volume: expected a number, found a text; the mixer does not "
     "load"},
    {"SoundGroups", LoadSoundGroups,
     R"({"groups":[{"name":"Step","maxDistance":3,"variations":[{"name":"v","clip":"Audio/Step","lop":true}]}]})",
     "Resources/Audio/SoundGroups/Walk.json: groups[0].variations[0].lop: SoundGroups.Variation has no field "
     "'lop'",
     R"({"groups":[{"name":"Step","maxDistance":3,"variations":[{"name":"v","clip":"Audio/Step","loop":1}]}]})",
     "Resources/Audio/SoundGroups/Walk.json: groups[0].variations[0].loop: expected a boolean, found an "
     "integer; "
     "none of its groups load"},
    {"SpriteSideFile", LoadSpriteSide, R"({"pixelsPerUnit":3,"pivto":[0,0]})",
     "Resources/Sprites/Walk.json: pivto: SpriteSideFile has no field 'pivto'",
     R"({"pixelsPerUnit":3,"slices":[{"name":"A","rect":"all"}]})",
     "Resources/Sprites/Walk.json: slices[0].rect: expected a rect as a list of 4 numbers, found a text; the "
     "entry is left out"},
    {"SortingLayers", LoadSortingLayers, R"({"layers":["Back","Default","Front"],"layres":[]})",
     "SortingLayers.json: layres: SortingLayers has no field 'layres'", R"({"layers":["Back",2]})",
     "SortingLayers.json: layers[1]: expected a text, found an integer; using the built-in sorting layers"},
    {"LayerCollisions", LoadLayerCollisions, R"({"collisions":{"Default":[1,2,3]},"colisions":{}})",
     "LayerCollisions.json: colisions: LayerCollisions has no field 'colisions'",
     R"({"collisions":{"Default":[1,true]}})",
     "LayerCollisions.json: collisions[Default][1]: expected a layer name or number, found a boolean; every "
     "layer touches every other"},
    {"InputProject", LoadInputProject,
     R"({"categories":[],"actions":[{"id":3,"name":"Jump","tpye":"axis"}],"players":[],"maps":[]})",
     "Input/InputProject.json: actions[0].tpye: Input.Action has no field 'tpye'",
     R"({"categories":[],"actions":[{"id":3,"name":"Jump"},{"id":"4","name":"Run"}],"players":[],"maps":[]})",
     "Input/InputProject.json: actions[1].id: expected an integer, found a text; the entry is left out"},
    {"InputBindings", LoadInputBindings,
     R"({"maps":[{"player":0,"controller":"keyboard","category":0,"bindings":[{"action":"Jump","element":"E","ploe":"positive"}]}]})",
     "{data}/InputBindings.json: maps[0].bindings[0].ploe: Input.Binding has no field 'ploe'",
     R"({"maps":[{"player":0,"controller":"keyboard","category":"zero","bindings":[]}]})",
     "{data}/InputBindings.json: maps[0].category: expected an integer, found a text; using the default "
     "bindings "
     "(the file is kept as InputBindings.json.corrupt)",
     3},
    {"BehaviourTree", LoadBehaviourTree, R"({"root":{"type":"Wait","duration":3,"duraton":1}})",
     "Trees/Walk: root.duraton: Wait has no field 'duraton'", R"({"root":{"type":"Wait","duration":"long"}})",
     "Trees/Walk: root.duration: expected a number, found a text; the tree will not start"},
    {"ConversationDatabase", LoadDatabase,
     R"({"$type":"Talk.Database","actors":[{"id":3,"name":"Smith","fields":[{"title":"Age","value":30,"tpye":"x"}]}]})",
     "Resources/Data/Talk.json: actors[0].fields[0].tpye: Talk.Field has no field 'tpye'",
     R"({"$type":"Talk.Database","actors":[{"id":3,"name":"Smith"}],"variables":{"gold":[1]}})",
     "Resources/Data/Talk.json: variables[gold]: expected a value (null, boolean, number or text), found a "
     "list"},
    {"ConversationSaveData", LoadTalkSave, R"({"version":1,"variables":{"gold":3},"sadi":{}})",
     "conversation save data: sadi: Talk.SaveData has no field 'sadi'",
     R"({"version":1,"variables":{"gold":3,"silver":{"x":1}}})",
     "conversation save data: variables[silver]: expected a value (null, boolean, number or text), found an "
     "object; the entry is left out"},
    {"BuildSettings", LoadBuildSettings, R"({"scenes":["Scenes/Walk"],"sceens":[]})",
     "BuildSettings.json: sceens: BuildSettings has no field 'sceens'",
     R"({"scenes":["Scenes/Walk",{"path":"x"}]})",
     "BuildSettings.json: scenes[1]: expected a scene path, found {\"path\":\"x\"}; the entry is left out",
     1},
};

}  // namespace

TEST_P(ContentFormatsTest, AMisspeltKeyWarnsOnceWithItsPathAndTheRestLoads) {
    // Capturing has to begin before the load, as the messages are written while the text is read.
    LogCapture log;
    EXPECT_EQ(GetParam().load(*this, GetParam().misspelt), GetParam().value);
    // Comparing the whole list checks the wording and the count together: a second warning fails
    // the test just as a wrong one does.
    EXPECT_EQ(log.Messages(LogType::Warning), std::vector<std::string>{Expand(GetParam().warning)});
    EXPECT_EQ(log.Count(LogType::Error), 0u) << testing::PrintToString(log.Messages(LogType::Error));
}

TEST_P(ContentFormatsTest, AValueOfTheWrongTypeIsAnErrorNamingTheFileAndThePath) {
    LogCapture log;
    // The result is not checked, because the formats differ in what they keep: the input project
    // leaves out one action, while the mixer does not load at all.
    GetParam().load(*this, GetParam().wrongType);
    EXPECT_EQ(log.Messages(LogType::Error), std::vector<std::string>{Expand(GetParam().error)});
}

// Makes one test per row and names it after the row, so a failure shows the format and not just an
// index.
INSTANTIATE_TEST_SUITE_P(Formats, ContentFormatsTest, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

// What the game ships in these formats reads without a warning.
class CommittedContentTest : public EngineTest {
protected:
    void TearDown() override {
        // These tests fill the same static caches as the rows above, so they have to be emptied
        // here too.
        ForgetWhatWasRead();
        EngineTest::TearDown();
    }
};

TEST_F(CommittedContentTest, ReadsWithoutAWarning) {
    LogCapture log;
    // Reloading and resetting make the files be read again under this capture. Values cached by an
    // earlier test would bring no messages, and the test would pass without having read anything.
    BuildSettings::Reload();
    EXPECT_FALSE(BuildSettings::ScenePaths().empty());
    SortingLayer::Reset();
    EXPECT_GT(SortingLayer::layers().size(), 1u);
    InputSystem::Reset();
    EXPECT_TRUE(InputSystem::Start());
    // Each read is also checked for content, since an empty result without a message would
    // otherwise look like success.
    EXPECT_FALSE(InputSystem::actions().empty());
    EXPECT_NE(Resources::Load<AudioMixer>(SoundLibrary::DefaultMixer), nullptr);
    EXPECT_TRUE(SoundLibrary::HasGroup("UIButtonClick"));
    EXPECT_FALSE(Resources::LoadAll<Sprite>("Sprites").empty());
    EXPECT_NE(Resources::Load<talk::Database>("Data/DialogueDatabases/GravikDialogueDatabase"), nullptr);
    // Checks entries of every kind, so an error or a plain message fails the test as well as a
    // warning.
    EXPECT_TRUE(log.Entries().empty()) << testing::PrintToString(log.Messages());
}
