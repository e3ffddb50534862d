/*
 * Tests the utilities that tie an enum value, an object's name and a data asset together. Names
 * are matched to values first, with a small enum made for the purpose; the shipped utilities then
 * go from a value or a name to its asset and from an asset back to its value. The utilities are
 * shared instances that remember what they looked up, so state can carry over from one test to the
 * next.
 */
#include <gtest/gtest.h>

#include <string>

#include "EngineTest.h"
#include "combat/CharacterData.h"
#include "engine/assets/Resources.h"
#include "engine/base/Enum.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "services/data/BaseDataUtility.h"
#include "services/data/TowerData.h"

using namespace engine;
using namespace Gravik;

// "Slime" is declared before "GiantSlime" here, so only the search from the highest value down
// tells a name holding "GiantSlime" apart.
GRAVIK_ENUM(TestKind, int32_t, (None, 0), (Slime, 1), (GiantSlime, 2));
GRAVIK_REFLECT(TestKind, "DataUtilityTest.TestKind") {
    type.Values();
}

namespace {

// The tests use this utility for matching names only; its values are chosen to make the order of
// the search matter.
class TestKindUtility : public BaseDataUtility<TestKindUtility, TowerData, TestKind> {
protected:
    std::string dataPath() const override { return "TowerData"; }
};

class DataUtilityTest : public EngineTest {};

// The names cover an exact match, the "Prefab" and "(Clone)" endings alone and together, and a
// value set off by an underscore or a space on either side. "X GiantSlime" also contains "Slime":
// trying 2 before 1 finds GiantSlime, while the other order would stop at Slime.
TEST_F(DataUtilityTest, ObjectNamesAreMatchedToValues) {
    const struct {
        const char* name;
        TestKind kind;
    } cases[] = {
        {"Slime", TestKind::Slime},
        {"Slime(Clone)", TestKind::Slime},
        {"SlimePrefab", TestKind::Slime},
        {"SlimePrefab(Clone)", TestKind::Slime},
        {"Slime_x", TestKind::Slime},
        {"Slime y", TestKind::Slime},
        {"GiantSlime_2", TestKind::GiantSlime},
        {"X GiantSlime", TestKind::GiantSlime},
        {"Big Slime", TestKind::Slime},
        {"_GiantSlime", TestKind::GiantSlime},
    };
    auto& utility = TestKindUtility::Instance();
    for (const auto& c : cases) {
        // A new capture for each name, so an error is reported with the name that caused it.
        LogCapture log;
        EXPECT_TRUE(utility.HasType(c.name)) << c.name;
        EXPECT_EQ(utility.GetType(c.name), c.kind) << c.name;
        EXPECT_EQ(log.Count(LogType::Error), 0u) << c.name;
    }
}

TEST_F(DataUtilityTest, ANameThatMatchesNothingIsValueZeroWithAnErrorEachTime) {
    auto& utility = TestKindUtility::Instance();
    LogCapture log;
    // HasType asks without logging, while each GetType that fails logs again. Two calls therefore
    // give exactly two equal messages.
    EXPECT_FALSE(utility.HasType("Goblin"));
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    EXPECT_EQ(utility.GetType("Goblin"), TestKind::None);
    EXPECT_EQ(utility.GetType("Goblin"), TestKind::None);
    EXPECT_EQ(log.Messages(LogType::Error),
              std::vector<std::string>(2, "Could not find type for game object: Goblin"));
}

TEST_F(DataUtilityTest, ValuesLoadTheirAssetOnceAndAMissingOneStaysNone) {
    auto& towers = TowerUtility::Instance();
    TowerData* crossbow = towers.GetData(TowerType::CrossbowTurret);
    ASSERT_NE(crossbow, nullptr);
    EXPECT_EQ(crossbow->DisplayName, "Crossbow Turret");
    // The clone's name leads to the same object, not to a second copy of the asset.
    EXPECT_EQ(towers.GetData("CrossbowTurret(Clone)"), crossbow);
    EXPECT_EQ(towers.GetType(crossbow), TowerType::CrossbowTurret);

    // Every tower kind has data; a character without any is asked for instead.
    LogCapture log;
    auto& characters = CharacterUtility::Instance();
    // The miss is remembered: two calls leave one message in total. The test accepts it as an
    // error or a warning, and the check below looks at whichever level was logged.
    EXPECT_EQ(characters.GetData(CharacterType::Bunny), nullptr);
    EXPECT_EQ(characters.GetData(CharacterType::Bunny), nullptr);
    EXPECT_EQ(log.Count(LogType::Error) + log.Count(LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains(log.Count(LogType::Error) ? LogType::Error : LogType::Warning,
                             "Data/CharacterData/BunnyData"));
}

TEST_F(DataUtilityTest, AnAssetNamedOnlyDataIsValueZero) {
    auto* bare = new TowerData();
    // The name holds no tower kind, so the lookup falls back to None and logs one error. The count
    // is taken before the null call, so the test does not fix whether null logs as well.
    bare->SetName("TowerData");
    LogCapture log;
    EXPECT_EQ(TowerUtility::Instance().GetType(bare), TowerType::None);
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_EQ(TowerUtility::Instance().GetType(static_cast<TowerData*>(nullptr)), TowerType::None);
    // Made with new and not loaded through Resources, so the test destroys it itself.
    Object::DestroyImmediate(bare);
}

// The kinds' data feed the fight's templates (tools/make-templates): every key the tool reads
// is a field the game knows, so the shipped assets load without a warning.
TEST_F(DataUtilityTest, TheShippedCharacterMonsterAndTowerAssetsAreFoundAndReadCleanly) {
    // Captures from before the first lookup, because the last line demands an empty log for all
    // the loads in between.
    LogCapture log;
    const TowerData* crossbow = TowerUtility::Instance().GetData(TowerType::CrossbowTurret);
    ASSERT_NE(crossbow, nullptr);
    EXPECT_TRUE(crossbow->IsSingleTarget);
    EXPECT_GT(crossbow->Range, 0.0f);
    EXPECT_TRUE(crossbow->ProjectileTemplate);
    // Loads whole folders, so assets that no lookup here names are read as well.
    EXPECT_FALSE(Resources::LoadAll<TowerData>("Data/TowerData").empty());
    EXPECT_FALSE(Resources::LoadAll<CombatCharacterData>("Data/MonsterData").empty());
    EXPECT_FALSE(Resources::LoadAll<CharacterData>("Data/CharacterData").empty());

    ASSERT_NE(CharacterUtility::Instance().GetData(CharacterType::Gravik), nullptr);
    EXPECT_EQ(CharacterUtility::Instance().GetData(CharacterType::Gravik)->DisplayName, "Gravik");
    // With the real order GiantSlime comes before Slime, so both names find their own asset.
    EXPECT_EQ(CombatCharacterUtility::Instance().GetData("GiantSlime(Clone)")->DisplayName, "Giant Slime");
    // "Small" belongs to no value; the part before the underscore decides.
    EXPECT_EQ(CombatCharacterUtility::Instance().GetData("Slime_Small")->DisplayName, "Slime");
    EXPECT_TRUE(log.Entries().empty()) << testing::PrintToString(log.Messages());
}

}  // namespace

namespace {
// The utility keeps assets it has found, so it must notice that a kept one is gone and load it
// again. The old pointer is not used after the unload, and the new one is checked by its content:
// a new object may get the same address.
TEST_F(DataUtilityTest, AnAssetUnloadedSinceIsLoadedAgain) {
    TowerData* before = TowerUtility::Instance().GetData(TowerType::SpinbladeTurret);
    ASSERT_NE(before, nullptr);
    Resources::UnloadAll();
    TowerData* after = TowerUtility::Instance().GetData(TowerType::SpinbladeTurret);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->DisplayName, "Spinblade Turret");
}
}  // namespace
