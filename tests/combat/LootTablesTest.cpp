/*
 * Checks how default loot tables are read from a scene and looked up by kind, and how scrap in a
 * table is counted. LoadTables puts a DefaultLootTables component into the active scene, and the
 * tests then ask its static getters, comparing the answers with the component's own tables or with
 * the scrap template that SetUp fetched. Tests about reported errors start their LogCapture before
 * the scene loads, so that messages from reading it are caught too. The resource database is
 * shared by the tests of a process, so a change to it has to be undone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "LootDrops.h"
#include "combat/DefaultLootTables.h"
#include "combat/DropLoot.h"
#include "combat/LootTable.h"
#include "engine/assets/Resources.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "services/saving/ResourceDatabase.h"
#include "towers/ScrapAnalyzer.h"

using namespace engine;
using namespace Gravik;

namespace {

class LootTablesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fixed seed makes the amounts drawn the same from run to run.
        Random::InitState(11);
        // Templates die with the world of an earlier test in this process; read the content afresh.
        Resources::UnloadAll();
        scrap = ScrapAnalyzer::getScrapTemplate();  // the content's
        ASSERT_TRUE(scrap);
        // Stands for loot that is not scrap, so that counting can be seen to pass it over.
        other = MakeTemplate(R"({"objects":[{"name":"PotionTemplate"}]})");
    }
    static std::shared_ptr<LootDrop> Drop(SceneObject* lootTemplate, float chance, int min, int max) {
        return MakeLootDrop(lootTemplate, chance, min, max);
    }
    // A scene, made active, with default tables read from its file: a Crate table, an Any table
    // for destructibles, a GiantBat table, no garrison tables.
    void LoadTables() {
        // No entry here names a LootTemplate, which the tests of the scrap fallback depend on. A
        // kind may be keyed by name or by number: 0 is the Any table.
        Scene& scene =
            LoadSceneJson(R"({"objects":[{"name":"LootTables","components":[{"type":"DefaultLootTables",
            "fields":{
              "DestructibleLootTables":[
                ["Crate",{"LootDrops":[{"Chance":1,"Amount":{"Min":2,"Max":2}}],"Exclusive":true}],
                [0,{"LootDrops":[{"Chance":0.5,"Amount":{"Min":1,"Max":3}}]}]],
              "MonsterLootTables":[["GiantBat",{"LootDrops":[]}]]}}]}]})",
                          "Level9.9Scene");
        SceneManager::SetActiveScene(scene);
    }

    SceneObject* scrap = nullptr;
    SceneObject* other = nullptr;
};

TEST_F(LootTablesTest, KindsFallBackToTheAnyTableAndElseToNone) {
    LoadTables();
    auto* tables = SceneObject::Find("LootTables")->GetComponent<DefaultLootTables>();
    // Taken from the component itself, to be compared below with what the static getters hand out.
    LootTableRef crate = tables->DestructibleLootTables[DestructibleType::Crate];
    LootTableRef any = tables->DestructibleLootTables[DestructibleType::Any_DefaultLootTableUseOnly];
    LootTableRef bat = tables->MonsterLootTables[CombatCharacterType::GiantBat];
    ASSERT_TRUE(crate && any && bat);
    EXPECT_TRUE(crate->Exclusive);
    ASSERT_EQ(crate->LootDrops.size(), 1u);
    // Min and Max are both 2, so the draw can give nothing else.
    EXPECT_EQ(crate->LootDrops[0]->Amount.Value(), 2);

    struct Case {
        const char* name;
        bool has;
        LootTableRef got;
        LootTableRef want;
    };
    using D = DefaultLootTables;
    // The lookups run while this list is built, before the loop. The rat row shows that a table
    // for another monster is no fallback: only an Any table is, and the monsters have none here.
    const std::vector<Case> cases = {
        {"crate: its own table", D::HasDestructibleLootTable(DestructibleType::Crate),
         D::GetDestructibleLootTable(DestructibleType::Crate), crate},
        {"pot: the Any table", D::HasDestructibleLootTable(DestructibleType::Pot),
         D::GetDestructibleLootTable(DestructibleType::Pot), any},
        {"bat: its own table", D::HasMonsterLootTable(CombatCharacterType::GiantBat),
         D::GetMonsterLootTable(CombatCharacterType::GiantBat), bat},
        {"rat: no own table, no Any table", D::HasMonsterLootTable(CombatCharacterType::GiantRat),
         D::GetMonsterLootTable(CombatCharacterType::GiantRat), nullptr},
        {"garrison: no tables", D::HasGarrisonLootTable(GarrisonType::TrollHut),
         D::GetGarrisonLootTable(GarrisonType::TrollHut), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.want);
        // Has must agree with Get: true exactly where a table is expected.
        EXPECT_EQ(c.has, c.want != nullptr);
    }
}

TEST_F(LootTablesTest, EntriesWithoutTemplateDropScrap) {
    LoadTables();
    for (DestructibleType type : {DestructibleType::Crate, DestructibleType::Any_DefaultLootTableUseOnly}) {
        LootTableRef table = DefaultLootTables::GetDestructibleLootTable(type);
        ASSERT_TRUE(table);
        EXPECT_EQ(table->LootDrops[0]->LootTemplate.get(), scrap);
    }
}

// Takes the scrap template out of the database, then looks up two tables whose entries both need
// it.
TEST_F(LootTablesTest, AMissingScrapTemplateIsReportedOnce) {
    auto& resources = ResourceDatabase::getInstance().resources;
    // Held before the erase, so that the same object can be put back at the end.
    const Handle<Object> held = resources[DefaultLootTables::scrapTemplateGuid];
    resources.erase(DefaultLootTables::scrapTemplateGuid);
    LogCapture log;
    LoadTables();
    LootTableRef crate = DefaultLootTables::GetDestructibleLootTable(DestructibleType::Crate);
    ASSERT_TRUE(crate);
    EXPECT_FALSE(crate->LootDrops[0]->LootTemplate);
    // A pot falls back to the Any table, whose entry also lacks a template, so this lookup would
    // bring a second report if each table made its own.
    DefaultLootTables::GetDestructibleLootTable(DestructibleType::Pot);
    // Only errors that name the template's guid count; others do not disturb the result.
    size_t reports = 0;
    for (const std::string& line : log.Messages(LogType::Error))
        if (line.find(DefaultLootTables::scrapTemplateGuid) != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1u);
    resources[DefaultLootTables::scrapTemplateGuid] = held;  // the database outlives the test
}

TEST_F(LootTablesTest, MalformedTablesInASceneAreReportedWithTheirFieldAndLeftOut) {
    LogCapture log;
    // Two kinds of damage: text where the list of drops belongs, and text where a number belongs.
    Scene& scene =
        LoadSceneJson(R"({"objects":[{"name":"LootTables","components":[{"type":"DefaultLootTables",
        "fields":{"DestructibleLootTables":[["Crate",{"LootDrops":"three scrap"}]],
                  "MonsterLootTables":[["GiantBat",{"LootDrops":[{"Chance":"often"}]}]]}}]}]})",
                      "Level9.8Scene");
    SceneManager::SetActiveScene(scene);
    // The path starts with the scene's name and gives positions, not kinds: the [0] after
    // MonsterLootTables is the first pair in the list, the GiantBat one.
    for (const char* field :
         {"Level9.8Scene: objects[0].components[0].fields.DestructibleLootTables[0].LootDrops:",
          "Level9.8Scene: objects[0].components[0].fields.MonsterLootTables[0].LootDrops[0].Chance:"})
        EXPECT_TRUE(log.Contains(LogType::Error, field)) << field;
    // Whatever was read stays usable: no table holds an entry that could not be read.
    if (LootTableRef crate = DefaultLootTables::GetDestructibleLootTable(DestructibleType::Crate)) {
        // The table may be missing or present; if present, it must be empty.
        EXPECT_TRUE(crate->LootDrops.empty());
    }
    if (LootTableRef bat = DefaultLootTables::GetMonsterLootTable(CombatCharacterType::GiantBat)) {
        // Passes when the entry was left out and also when it was kept with a chance of 1.
        for (const auto& drop : bat->LootDrops) EXPECT_EQ(drop->Chance, 1.0f);
    }
}

TEST_F(LootTablesTest, ASceneWithoutTablesHasNoneAndTheNextSceneIsSearchedAgain) {
    // Asked before there are tables, so that a remembered "none" would show up as a failure after
    // LoadTables.
    EXPECT_FALSE(DefaultLootTables::HasDestructibleLootTable(DestructibleType::Crate));
    EXPECT_FALSE(DefaultLootTables::GetMonsterLootTable(CombatCharacterType::GiantBat));
    LoadTables();
    EXPECT_TRUE(DefaultLootTables::HasDestructibleLootTable(DestructibleType::Crate));
    Object::Destroy(SceneObject::Find("LootTables"));
    // Destroy takes effect with the step, so the lookup has to wait for it.
    Step();
    EXPECT_FALSE(DefaultLootTables::HasDestructibleLootTable(DestructibleType::Crate));
}

TEST_F(LootTablesTest, ASecondCopyInTheSceneRemovesItself) {
    SceneObject* first = Make("Tables");
    // Only the first copy gets a Pot table, so the last check proves that lookups use the copy
    // that stayed, with its data.
    first->AddComponent<DefaultLootTables>()->DestructibleLootTables[DestructibleType::Pot] =
        std::make_shared<LootTable>();
    Handle<SceneObject> second(Make("MoreTables"));
    second->AddComponent<DefaultLootTables>();
    Handle<SceneObject> kept(first);
    Step();
    EXPECT_TRUE(kept);
    EXPECT_FALSE(second);
    EXPECT_TRUE(DefaultLootTables::HasDestructibleLootTable(DestructibleType::Pot));
}

TEST_F(LootTablesTest, CountScrapDrawsTheScrapEntriesOnceAndKeepsTheDraw) {
    LootTable table;
    // Only the first entry may count, giving 2 to 4. Adding the potion's 5 would give 7 to 9, and
    // adding the entry of chance 0 would give 9 to 11, so either mistake falls outside the range.
    table.LootDrops = {Drop(scrap, 1.0f, 2, 4), Drop(other, 1.0f, 5, 5), Drop(scrap, 0.0f, 7, 7)};
    const float first = ScrapAnalyzer::CountScrap(&table);
    EXPECT_TRUE(first == 2.0f || first == 3.0f || first == 4.0f) << first;
    // A fresh draw on each call would soon differ from the first among three possible amounts.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ScrapAnalyzer::CountScrap(&table), first);
    EXPECT_EQ(table.LootDrops[0]->Amount.Value(), static_cast<int>(first));  // later drops give the same

    // The casts pick the overload, as a bare nullptr would fit all three; each must answer 0 for
    // null.
    EXPECT_EQ(ScrapAnalyzer::CountScrap(static_cast<const LootTable*>(nullptr)), 0.0f);
    EXPECT_EQ(ScrapAnalyzer::CountScrap(static_cast<const DropLoot*>(nullptr)), 0.0f);
    EXPECT_EQ(ScrapAnalyzer::CountScrap(static_cast<const SceneObject*>(nullptr)), 0.0f);

    SceneObject* crate = Make("Crate");
    SceneObject* inner = Make("Inner", &crate->transform());
    EXPECT_EQ(ScrapAnalyzer::CountScrap(crate), 0.0f);  // no DropLoot
    // The DropLoot sits on the child while the crate is asked, so the count has to look below the
    // object. The copied table must also carry the draw already made, or the total could differ
    // from first.
    inner->AddComponent<DropLoot>()->LootTable = std::make_shared<LootTable>(table);
    EXPECT_EQ(ScrapAnalyzer::CountScrap(crate), first);
}

}  // namespace
