/*
 * Tests the manager that loads data folders when it wakes and hands their assets out by type
 * through static calls. The first fixture reads the shipped folders and covers lookup by type,
 * which of several managers serves, and bad folder entries. The second writes its own small folder
 * to mix good, wrongly typed and broken files. Managers are set up while inactive, because the
 * folder list has to be there before they wake.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentFolder.h"
#include "EngineTest.h"
#include "combat/CharacterData.h"
#include "engine/assets/Resources.h"
#include "engine/base/Log.h"
#include "services/data/DataManager.h"
#include "services/data/TowerData.h"

using namespace engine;
using namespace Gravik;

namespace {

class DataManagerTest : public EngineTest {
protected:
    // A manager whose folders are set before it wakes, as a scene file sets them.
    DataManager* MakeManager(std::vector<std::string> paths) {
        SceneObject* object = Make("Data");
        object->SetActive(false);
        auto* manager = object->AddComponent<DataManager>();
        manager->DataPaths = std::move(paths);
        object->SetActive(true);
        return manager;
    }
    template <typename T>
    static std::vector<std::string> Names(const std::vector<T*>& assets) {
        // Keeps the order of the list, so the comparisons below check the order of the assets too.
        std::vector<std::string> names;
        for (const T* asset : assets) names.push_back(asset->name());
        return names;
    }
};

TEST_F(DataManagerTest, HandsOutTheAssetsOfItsFoldersByTheirExactType) {
    // Both ways of writing a folder work: the path from Assets down through a Resources folder,
    // and the path inside Resources.
    MakeManager({"Assets/Gravik/Resources/Data/MonsterData", "Data/TowerData"});
    EXPECT_EQ(
        Names(DataManager::GetAll<CombatCharacterData>()),
        (std::vector<std::string>{"GiantBatData", "GiantSlimeData", "GnoblingDartSpitterData", "SlimeData"}));
    EXPECT_EQ(Names(DataManager::GetAll<TowerData>()),
              (std::vector<std::string>{"CrossbowTurretData", "SpinbladeTurretData"}));
    // The key is the folder's type itself: a base type finds nothing.
    EXPECT_TRUE(DataManager::GetAll<CharacterData>().empty());
    EXPECT_EQ(DataManager::Get<CharacterData>(), nullptr);

    // The predicate picks one asset by its fields; without it, Get takes the type alone.
    auto* spinblade =
        DataManager::Get<TowerData>([](TowerData* d) { return d->DisplayName == "Spinblade Turret"; });
    ASSERT_NE(spinblade, nullptr);
    EXPECT_EQ(spinblade->name(), "SpinbladeTurretData");
}

TEST_F(DataManagerTest, TheFirstManagerServesUntilItIsDestroyed) {
    DataManager* first = MakeManager({"Data/TowerData"});
    // This manager wakes while the first is alive, so its folder is not served: the CharacterData
    // list stays empty.
    MakeManager({"Data/CharacterData"});
    EXPECT_EQ(DataManager::GetAll<TowerData>().size(), 2u);
    EXPECT_TRUE(DataManager::GetAll<CharacterData>().empty());

    // Destroyed at once rather than at the end of a frame, so the next line already sees no
    // manager. The static calls then give an empty list, and a manager made later takes over.
    Object::DestroyImmediate(&first->sceneObject());
    EXPECT_TRUE(DataManager::GetAll<TowerData>().empty());
    MakeManager({"Data/CharacterData"});
    EXPECT_EQ(Names(DataManager::GetAll<CharacterData>()), std::vector<std::string>{"GravikData"});
}

TEST_F(DataManagerTest, AFolderThatIsNotThereIsAnErrorNamingTheEntry) {
    // One folder that does not exist, and two paths that climb out with "..".
    for (const char* path : {"Data/NoSuchData", "../Scenes", "Assets/Resources/../../x"}) {
        LogCapture log;
        DataManager* manager = MakeManager({path, "Data/TowerData"});
        EXPECT_EQ(log.Count(LogType::Error), 1u) << path;
        EXPECT_TRUE(log.Contains(LogType::Error, std::string("'") + path + "'")) << path;
        // The folders after a bad entry still load.
        EXPECT_EQ(DataManager::GetAll<TowerData>().size(), 2u) << path;
        // The first living manager serves, so this one has to go before the next path gets its
        // turn.
        Object::DestroyImmediate(&manager->sceneObject());
    }
}

class DataFolderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Drops assets that earlier tests loaded, so this test reads its own files.
        Resources::UnloadAll();
    }
    ContentFolder content;
};

TEST_F(DataFolderTest, AssetsOfAnotherTypeOrMalformedOnesAreLoggedAndNeverHandedOut) {
    // A and D are good, B has another type and C is cut off in the middle. D comes after both bad
    // files, so finding it shows that loading goes on past them.
    content.Write("Resources/Data/Mixed/A.json", R"({"$type": "TowerData", "DisplayName": "A"})");
    content.Write("Resources/Data/Mixed/B.json", R"({"$type": "CharacterData", "DisplayName": "B"})");
    content.Write("Resources/Data/Mixed/C.json", R"({"$type": "TowerData", "DisplayName": )");
    content.Write("Resources/Data/Mixed/D.json", R"({"$type": "TowerData", "DisplayName": "D"})");
    // Opened before the object is activated, since the messages come while the manager wakes and
    // loads.
    LogCapture log;
    SceneObject* object = Make("Data");
    object->SetActive(false);
    object->AddComponent<DataManager>()->DataPaths = {"Data/Mixed"};
    object->SetActive(true);

    std::vector<std::string> names;
    for (TowerData* d : DataManager::GetAll<TowerData>()) names.push_back(*d->DisplayName);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "D"}));
    EXPECT_TRUE(DataManager::GetAll<CharacterData>().empty());
    EXPECT_TRUE(log.Contains(LogType::Warning, "Data/Mixed/B"));
    EXPECT_TRUE(log.Contains(LogType::Error, "C.json"));
}

}  // namespace
