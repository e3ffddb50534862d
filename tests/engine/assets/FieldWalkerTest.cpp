/*
 * Checks how JSON fields are matched to reflected types, and that each problem is logged with its
 * file and the path of the field within it. A key the type does not have is a warning and the rest
 * loads; a value of the wrong type, a missing required field or a failed check is an error. The
 * misspelt key cases run as one parameterised test over data assets, templates and scenes, and the
 * two FieldWalk tests cover the errors, including the difference between a plain and a tolerant
 * list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ContentFolder.h"
#include "engine/assets/Content.h"
#include "engine/assets/Resources.h"
#include "engine/base/Log.h"
#include "engine/reflect/TolerantList.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

struct WalkStats {
    int range = 0;
};

// A record that must give its cost, and whose range may not exceed it.
struct WalkLevel {
    int cost = 0;
    int range = 0;
};

// Both lists hold the same record type, so the same bad entry can be compared in each: levels is
// lost whole, upgrades loses just that entry.
struct WalkTower : DataAsset {
    int cost = 0;
    WalkStats stats;
    std::vector<WalkLevel> levels;
    TolerantList<WalkLevel> upgrades;
};

struct WalkProbe : Behaviour {
    int count = 0;
    WalkStats stats;
};

}  // namespace

GRAVIK_REFLECT(WalkStats, "Test.WalkStats") {
    type.Field("range", &WalkStats::range);
}
GRAVIK_REFLECT(WalkLevel, "Test.WalkLevel") {
    type.Field("cost", &WalkLevel::cost)
        .Required()
        .Field("range", &WalkLevel::range)
        .Check([](const WalkLevel& l) {
            // The second argument names the field at fault and ends up in the logged path: cost 2
            // with range 3 as the third upgrade is reported at upgrades[2].range. A record without
            // a range keeps 0 and passes with a cost of 0 or more.
            if (l.range > l.cost) throw DecodeError("is more than the cost", "range");
        });
}
GRAVIK_REFLECT(WalkTower, "Test.WalkTower") {
    type.Base<DataAsset>()
        .Field("cost", &WalkTower::cost)
        .Field("stats", &WalkTower::stats)
        .Field("levels", &WalkTower::levels)
        .Field("upgrades", &WalkTower::upgrades);
}
GRAVIK_REFLECT(WalkProbe, "Test.WalkProbe") {
    type.Base<Behaviour>().Field("count", &WalkProbe::count).Field("stats", &WalkProbe::stats);
}

namespace {

// A misspelt key somewhere in a content file, and the one warning it gives.
struct Misspelt {
    const char* name;
    // Also selects the way of loading, since Load() goes by how this path starts.
    const char* file;
    const char* text;
    // The complete message, compared as a whole and not as a part of a longer line.
    const char* warning;
};

// Each file also sets a field correctly, which must still load beside the misspelt one.
const Misspelt kMisspelt[] = {
    {"DataAsset", "Resources/Data/Tower.json",
     R"({"$type":"Test.WalkTower","$guid":"ab","name":"T","cost":3,"csot":4})",
     "Resources/Data/Tower.json: csot: Test.WalkTower has no field 'csot'"},
    {"DataAssetRecord", "Resources/Data/Tower.json",
     R"({"$type":"Test.WalkTower","cost":3,"stats":{"rnage":2}})",
     "Resources/Data/Tower.json: stats.rnage: Test.WalkStats has no field 'rnage'"},
    {"DataAssetListElement", "Resources/Data/Tower.json",
     R"({"$type":"Test.WalkTower","cost":3,"levels":[{"cost":1},{"cost":2,"rnage":1}]})",
     "Resources/Data/Tower.json: levels[1].rnage: Test.WalkLevel has no field 'rnage'"},
    {"Template", "Resources/Prefabs/Thing.json",
     R"({"objects":[{"name":"Thing","components":[{"type":"Test.WalkProbe","fields":{"count":3,"cuont":1}}]}]})",
     "Resources/Prefabs/Thing.json: objects[0].components[0].fields.cuont: Test.WalkProbe has no field "
     "'cuont'"},
    {"SceneFile", "Scenes/Walk.json",
     R"({"objects":[{"name":"Thing","components":[{"type":"Test.WalkProbe","fields":{"count":3,"cuont":1}}]}]})",
     "Scenes/Walk.json: objects[0].components[0].fields.cuont: Test.WalkProbe has no field 'cuont'"},
    {"SceneFileRecord", "Scenes/Walk.json",
     R"({"objects":[{"name":"Thing","components":[{"type":"Test.WalkProbe","fields":{"count":3,"stats":{"rnage":1}}}]}]})",
     "Scenes/Walk.json: objects[0].components[0].fields.stats.rnage: Test.WalkStats has no field 'rnage'"},
};

class MisspeltKeyTest : public ::testing::TestWithParam<Misspelt> {
protected:
    void SetUp() override {
        content.Write("BuildSettings.json", R"({"scenes":["Scenes/Walk"]})");
        content.Write(GetParam().file, GetParam().text);
        Content::Install();
        world = std::make_unique<World>();
    }
    // Resources are unloaded before the world goes.
    void TearDown() override {
        Resources::UnloadAll();
        world.reset();
    }

    // Loads the file the way the game does and gives the count that was set correctly beside the
    // misspelt key.
    int Load() {
        // The names loaded below are fixed, so a new case has to use one of the same three files.
        // A failure at any stage gives -1, which differs both from the 3 the files set and from
        // the default of 0.
        const std::string file = GetParam().file;
        if (file.starts_with("Resources/Data/")) {
            WalkTower* tower = Resources::Load<WalkTower>("Data/Tower");
            return tower ? tower->cost : -1;
        }
        if (file.starts_with("Resources/Prefabs/")) {
            SceneObject* original = Resources::Load<SceneObject>("Prefabs/Thing");
            // The count is read from a copy, so it must have reached the original and then
            // survived Instantiate.
            SceneObject* copy = original ? Instantiate(*original) : nullptr;
            return copy && copy->GetComponent<WalkProbe>() ? copy->GetComponent<WalkProbe>()->count : -1;
        }
        if (!SceneManager::LoadScene("Walk")) return -1;
        SceneObject* thing = SceneObject::Find("Thing");
        return thing && thing->GetComponent<WalkProbe>() ? thing->GetComponent<WalkProbe>()->count : -1;
    }

    ContentFolder content;
    std::unique_ptr<World> world;
};

}  // namespace

TEST_P(MisspeltKeyTest, WarnsOnceNamingTheFileAndTheKeyAndLoadsTheRest) {
    LogCapture log;
    EXPECT_EQ(Load(), 3);
    // Comparing the whole list also fails on a second warning, for instance if the same key were
    // reported twice.
    EXPECT_EQ(log.Messages(LogType::Warning), std::vector<std::string>{GetParam().warning});
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Content, MisspeltKeyTest, ::testing::ValuesIn(kMisspelt),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FieldWalk, AFieldOfTheWrongTypeIsAnErrorWithItsPathAndTheOthersLoad) {
    ContentFolder content;
    content.Write("Resources/Data/Tower.json",
                  R"({"$type":"Test.WalkTower","cost":"three","stats":{"range":"far"}})");
    World world;
    LogCapture log;
    WalkTower* tower = Resources::Load<WalkTower>("Data/Tower");
    ASSERT_NE(tower, nullptr);
    // The field keeps its default when its value cannot be read, and the walk goes on to report
    // stats.range too.
    EXPECT_EQ(tower->cost, 0);
    EXPECT_EQ(log.Count(LogType::Error), 2u);
    EXPECT_TRUE(log.Contains(LogType::Error, "Resources/Data/Tower.json: cost: expected"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Resources/Data/Tower.json: stats.range: expected"));
    Resources::UnloadAll();
}

TEST(FieldWalk, ARequiredFieldAbsentOrARecordFailingItsCheckIsAnErrorAtItsPlace) {
    ContentFolder content;
    // Of the upgrades, the first and last read. The second has no cost, the third has range 3 over
    // cost 2, and the fourth has a text for its cost. Two remain, and the one now at index 1 stood
    // at position 4 in the file.
    content.Write("Resources/Data/Tower.json", R"({"$type":"Test.WalkTower","cost":5,
        "levels":[{"cost":1},{"range":1}],
        "upgrades":[{"cost":1},{"range":1},{"cost":2,"range":3},{"cost":"x"},{"cost":4,"rnage":0}]})");
    World world;
    LogCapture log;
    WalkTower* tower = Resources::Load<WalkTower>("Data/Tower");
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->cost, 5);
    EXPECT_TRUE(tower->levels.empty()) << "a plain list fails whole";
    // A tolerant list keeps the entries that read, and where they stood.
    ASSERT_EQ(tower->upgrades.size(), 2u);
    EXPECT_EQ(tower->upgrades[1].cost, 4);
    EXPECT_EQ(tower->upgrades.PositionOf(1), 4u);
    // The errors must come in file order, and only those from the tolerant list say that the entry
    // is left out.
    EXPECT_EQ(
        log.Messages(LogType::Error),
        (std::vector<std::string>{
            "Resources/Data/Tower.json: levels[1].cost: missing",
            "Resources/Data/Tower.json: upgrades[1].cost: missing; the entry is left out",
            "Resources/Data/Tower.json: upgrades[2].range: is more than the cost; the entry is left out",
            "Resources/Data/Tower.json: upgrades[3].cost: expected an integer, found a text; the entry is "
            "left out"}));
    // A misspelt key alone does not cost an entry its place: upgrades[4] is kept with its range at
    // 0.
    EXPECT_EQ(log.Messages(LogType::Warning),
              std::vector<std::string>{
                  "Resources/Data/Tower.json: upgrades[4].rnage: Test.WalkLevel has no field 'rnage'"});
    // Done by hand because these tests have no fixture, and before the local world is destroyed at
    // the end of the scope.
    Resources::UnloadAll();
}
