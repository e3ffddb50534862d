/*
 * Checks how Resources finds, types, caches and frees assets. The tests write files under
 * Resources/ through a ContentFolder, ask for them by a path without that prefix or the extension,
 * and compare pointers to tell a cached asset from one read again. Handles show when an asset was
 * freed, because they turn false once their object is gone, and LogCapture holds the lines a
 * failing load wrote. Two small reflected types let a test ask for the right type, the wrong one
 * or their common base.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ContentFolder.h"
#include "engine/assets/Resources.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Handle.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// The defaults are part of what is tested: a field the file leaves out or gives a bad value keeps
// them, so cost stays 0 when Partial.json sets it to a word.
struct TestTowerData : DataAsset {
    int cost = 0;
    std::string title;
    std::vector<int> levels;
};

struct OtherData : DataAsset {
    float weight = 1;
};

}  // namespace

// The string is what "$type" selects in a JSON file, and the field names are the JSON keys. The
// files and the expected messages below spell both out, so a rename has to reach them too.
GRAVIK_REFLECT(TestTowerData, "Test.TowerData") {
    type.Base<DataAsset>()
        .Field("cost", &TestTowerData::cost)
        .Field("title", &TestTowerData::title)
        .Field("levels", &TestTowerData::levels);
}
GRAVIK_REFLECT(OtherData, "Test.OtherData") {
    type.Base<DataAsset>().Field("weight", &OtherData::weight);
}

TEST(Resources, LoadsDataAssetsByPathAndTypeAndCachesThem) {
    ContentFolder content;
    content.Write(
        "Resources/Data/TowerData/CrossbowTurretData.json",
        R"({"$type":"Test.TowerData","$guid":"0123456789ABCDEF0123456789abcdef","cost":3,"title":"Crossbow","levels":[1,2]})");
    // Has no "$guid", title or levels; an asset loads without them.
    content.Write("Resources/Data/TowerData/AxeTurretData.json", R"({"$type":"Test.TowerData","cost":5})");
    // Lies below the folder LoadAll searches, so the count of 2 also shows that files of another
    // kind are skipped.
    content.Write("Resources/Data/TowerData/Notes/Readme.txt", "not a tower");
    content.Write("Resources/Data/Other.json", R"({"$type":"Test.OtherData"})");

    auto* crossbow = Resources::Load<TestTowerData>("Data/TowerData/CrossbowTurretData");
    ASSERT_NE(crossbow, nullptr);
    EXPECT_EQ(crossbow->cost, 3);
    EXPECT_EQ(crossbow->title, "Crossbow");
    EXPECT_EQ(crossbow->levels, (std::vector<int>{1, 2}));
    EXPECT_EQ(crossbow->name(), "CrossbowTurretData");
    EXPECT_EQ(crossbow->ResourcePath(), "Data/TowerData/CrossbowTurretData");
    EXPECT_EQ(Resources::Load<TestTowerData>("Data/TowerData/CrossbowTurretData"), crossbow);
    // Asking through the base type gives the same object, so the cache does not keep one copy per
    // requested type.
    EXPECT_EQ(Resources::Load<DataAsset>("Data/TowerData/CrossbowTurretData"), crossbow);
    EXPECT_EQ(Resources::Load<TestTowerData>("/Data/./TowerData//CrossbowTurretData"),
              crossbow);  // one spelling

    auto all = Resources::LoadAll<TestTowerData>("Data/TowerData");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->cost, 5);  // path order: AxeTurretData first
    // The search goes down into subfolders. Other.json is found on the way but holds another type,
    // so the count stays 2.
    EXPECT_EQ(Resources::LoadAll<TestTowerData>("Data").size(), 2u);

    // The file's guid has its capitals in the first half and this one in the second, so the match
    // must ignore case.
    EXPECT_EQ(Resources::FindByGuid("0123456789abcdef0123456789ABCDEF"), crossbow);
    EXPECT_EQ(Resources::FindByGuid("ffffffffffffffffffffffffffffffff"), nullptr);

    auto* text = Resources::Load<TextAsset>("Data/TowerData/Notes/Readme");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "not a tower");

    // The raw pointers above dangle after UnloadAll; the handle is what can still be asked.
    Handle<TestTowerData> held(crossbow);
    Resources::UnloadAll();
    EXPECT_FALSE(held);
}

TEST(Resources, MissingWrongAndMalformedAssetsLogOneLineAndLoadWhatTheyCan) {
    ContentFolder content;
    content.Write("Resources/Data/Broken.json", R"({"$type":"Test.TowerData", "cost": )");
    content.Write("Resources/Data/Partial.json",
                  R"({"$type":"Test.TowerData","cost":"three","title":"kept","levels":[1,"x"]})");
    content.Write("Resources/Data/Untyped.json", R"({"cost":1})");
    content.Write("Resources/Data/Other.json", R"({"$type":"Test.OtherData"})");

    struct Case {
        const char* path;
        bool loads;
        LogType type;
        const char* mentions;
    };
    // The last two rows leave the resources folder in different ways: one at its first step, the
    // other by entering Data, coming back and then climbing once more. Neither may reach the disk
    // as a plain missing file, which would be a Warning and not an Error.
    const Case cases[] = {
        {"Data/Missing", false, LogType::Warning, "Resource not found: 'Data/Missing'"},
        {"Data/Broken", false, LogType::Error, "Resources/Data/Broken.json: not valid JSON"},
        {"Data/Untyped", false, LogType::Error,
         "Resources/Data/Untyped.json: a data asset needs a \"$type\""},
        {"Data/Other", false, LogType::Error, "is a Test.OtherData, not a Test.TowerData"},
        {"../outside", false, LogType::Error, "not a path inside the resources folder"},
        {"Data/../../outside", false, LogType::Error, "not a path inside the resources folder"},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so that the count of one line covers this load alone.
        LogCapture log;
        EXPECT_EQ(Resources::Load<TestTowerData>(c.path) != nullptr, c.loads) << c.path;
        EXPECT_EQ(log.Entries().size(), 1u) << c.path;
        EXPECT_TRUE(log.Contains(c.type, c.mentions))
            << c.path << ": " << (log.Entries().empty() ? "" : log.Entries()[0].message);
    }

    // A bad value costs its own field and not the asset: cost and levels[1] give one error each,
    // hence 2, while title is still read.
    LogCapture log;
    auto* partial = Resources::Load<TestTowerData>("Data/Partial");
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->title, "kept");
    EXPECT_EQ(partial->cost, 0);
    EXPECT_TRUE(log.Contains(LogType::Error, "Resources/Data/Partial.json: cost: expected an integer"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Resources/Data/Partial.json: levels[1]: expected an integer"));
    EXPECT_EQ(log.Count(LogType::Error), 2u);

    {
        // LoadAll applies the same path rule as Load and answers a refused folder with an empty
        // list.
        LogCapture refused;
        EXPECT_TRUE(Resources::LoadAll<TestTowerData>("Data/../..").empty());
        EXPECT_TRUE(
            refused.Contains(LogType::Error, "'Data/../..' is not a path inside the resources folder"));
    }

    // The same path made Load log a warning above; TryLoad gives null without a line.
    LogCapture quiet;
    EXPECT_EQ(Resources::TryLoad<TestTowerData>("Data/Missing"), nullptr);
    EXPECT_TRUE(quiet.Entries().empty());
}

// Cached assets are freed when the process ends, after main returns; the object table their
// destructors update must still be there then, however late the first object was made.
TEST(Resources, AssetsStillCachedAtExitAreFreedSafely) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: nothing made before the test
    EXPECT_EXIT(
        {
            ContentFolder content;  // the cache exists before any object does
            content.Write("Resources/Notes/Kept.txt", "kept");
            Object::DestroyImmediate(new TextAsset());  // the object table now has a slot to reuse
            if (!Resources::Load<TextAsset>("Notes/Kept")) std::exit(3);
            std::filesystem::remove_all(content.Root());
            std::exit(0);  // static destruction with the asset still cached
        },
        ::testing::ExitedWithCode(0), "");
}

// A World's cache is its own: what one World loaded goes with it, and the next reads the file
// again. What was loaded before any World stays, and a World sees it as the same resource.
TEST(Resources, WhatAWorldLoadedGoesWithIt) {
    ContentFolder content;
    content.Write("Resources/Notes/Kept.txt", "first");
    content.Write("Resources/Notes/Early.txt", "early");
    Handle<TextAsset> early(Resources::Load<TextAsset>("Notes/Early"));
    Handle<TextAsset> first;
    {
        World world;
        // Equal pointers show that the World did not read the file a second time for itself.
        EXPECT_EQ(Resources::Load<TextAsset>("Notes/Early"), early.get());
        first = Resources::Load<TextAsset>("Notes/Kept");
        ASSERT_TRUE(first);
    }
    EXPECT_FALSE(first) << "freed with its World";
    EXPECT_TRUE(early);
    // The new text tells a fresh read from a leftover of the first World's cache.
    content.Write("Resources/Notes/Kept.txt", "second");
    World world;
    const TextAsset* second = Resources::Load<TextAsset>("Notes/Kept");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->text(), "second");
    // Called while a World lives, it also frees what was loaded before any World.
    Resources::UnloadAll();
    EXPECT_FALSE(early);
}

// What asset references in scene and template files resolve through.
TEST(Resources, LoadAnyGivesWhatTheFileHoldsAndLaterCallsReadNoFile) {
    ContentFolder content;
    content.Write("Resources/Data/Tower.json", R"({"$type":"Test.TowerData","cost":2})");
    // Has a "$type", so it becomes that data asset. Settings.json below has none and comes back as
    // a TextAsset with its raw JSON; here that is no error, unlike a typed Load of such a file.
    content.Write("Resources/Data/Settings.json", R"({"volume":3})");
    content.Write("Resources/Data/Notes.txt", "notes");

    LogCapture log;
    Object* tower = Resources::LoadAny("Data/Tower");
    ASSERT_NE(dynamic_cast<TestTowerData*>(tower), nullptr);
    auto* settings = dynamic_cast<TextAsset*>(Resources::LoadAny("Data/Settings"));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->text(), R"({"volume":3})");
    auto* notes = dynamic_cast<TextAsset*>(Resources::LoadAny("Data/Notes"));
    ASSERT_NE(notes, nullptr);
    EXPECT_TRUE(log.Entries().empty());

    // Every copy of an object that refers to an asset asks again; the answers come from the cache.
    std::filesystem::remove_all(content.Root() / "Resources");
    // With the folder gone, the same pointers can come from nowhere but the cache.
    EXPECT_EQ(Resources::LoadAny("Data/Tower"), tower);
    EXPECT_EQ(Resources::LoadAny("Data/Settings"), settings);
    EXPECT_EQ(Resources::LoadAny("Data/Notes"), notes);
}
