/*
 * Checks how a destructible chooses its loot table, hands it to the DropLoot of a child, and what
 * falls out when that child dies. The first fixture builds a scene from JSON with one object per
 * case, and the second loads a real level. Tables reach the children during the first frames, so
 * tests that look at a child's table or break a crate step first, while CountScrap can be asked
 * straight after loading. A death is simulated by invoking Died on the child's Health, and the
 * dropped objects are then read from the loot container.
 */
#include <gtest/gtest.h>

#include <string>

#include "EngineTest.h"
#include "combat/DefaultLootTables.h"
#include "combat/DropLoot.h"
#include "combat/Health.h"
#include "core/objects/ContainerManager.h"
#include "engine/assets/Resources.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "shared/EntityManager.h"
#include "towers/ScrapAnalyzer.h"
#include "world/Destructible.h"

using namespace engine;
using namespace Gravik;

namespace {

// Destructibles of each kind of table choice, a scene's default tables with a crate table of two
// scrap, and a destructible without children.
class DestructibleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fixed seed keeps loot rolls the same from run to run.
        Random::InitState(3);
        // Templates die with the world of an earlier test in this process; read the content afresh.
        Resources::UnloadAll();
        scrap = ScrapAnalyzer::getScrapTemplate();  // the content's
        // The bone template has to exist before the JSON is put together, because its instance id
        // is written into the text as a reference.
        bone = MakeTemplate(R"({"objects":[{"name":"BoneTemplate"}]})");
        const std::string boneRef = R"({"$instance":)" + std::to_string(bone->InstanceId()) + "}";
        const std::string body =
            R"({"name":"Body","components":[{"type":"Entity"},{"type":"Health"},{"type":"DropLoot"}]})";
        std::string json = R"({"objects":[{"name":"Level"},
            {"name":"Tables","components":[{"type":"DefaultLootTables","fields":{"DestructibleLootTables":[
                ["Crate",{"LootDrops":[{"Chance":1,"Amount":{"Min":2,"Max":2}}]}]]}}]},
            {"name":"CustomCrate","components":[{"type":"Destructible","fields":{"UseCustomLootTable":true,
                "LootTable":{"LootDrops":[{"LootTemplate":BONE,"Chance":1,"Amount":{"Min":1,"Max":1}}]}}}],
             "children":[BODY]},
            {"name":"PlainCrate","components":[{"type":"Destructible"}],
             "children":[{"name":"Spare","active":false,"components":[{"type":"DropLoot"}]},BODY]},
            {"name":"Pot","components":[{"type":"Destructible","fields":{"Type":"Pot"}}],
             "children":[{"name":"Body","components":[{"type":"Entity"},{"type":"Health"},{"type":"DropLoot",
                "fields":{"LootTable":{"LootDrops":[{"LootTemplate":BONE,"Chance":1,"Amount":{"Min":3,"Max":3}}]}}}]}]},
            {"name":"Empty","components":[{"type":"Destructible"}]}]})";
        // BONE and BODY are placeholders for text used several times. Matching is case-sensitive,
        // so the object name "Body" is left alone.
        Replace(json, "BONE", boneRef);
        Replace(json, "BODY", body);
        Scene& scene = LoadSceneJson(json, "Level1.9Scene");
        SceneManager::SetActiveScene(scene);
    }
    // The search resumes after the inserted text, so a replacement that contains the word itself
    // is not expanded again and the loop ends.
    static void Replace(std::string& text, const std::string& word, const std::string& with) {
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + with.size()))
            text.replace(at, word.size(), with);
    }
    static Destructible* Find(const std::string& name) {
        SceneObject* o = SceneObject::Find(name);
        return o ? o->GetComponent<Destructible>() : nullptr;
    }
    // Several objects have a child called "Body", so a search of the scene by that name could
    // return the wrong one; this looks only at the direct children of the named parent. The parent
    // must exist, as it is dereferenced unchecked. Null means no such child, or one without a
    // DropLoot.
    static DropLoot* BodyDrop(const std::string& name) {
        const Transform& t = SceneObject::Find(name)->transform();
        for (int i = 0; i < t.childCount(); ++i)
            if (t.GetChild(i)->sceneObject().name() == "Body")
                return t.GetChild(i)->sceneObject().GetComponent<DropLoot>();
        return nullptr;
    }

    LogCapture log;  // from before the scene loads
    SceneObject* scrap = nullptr;
    SceneObject* bone = nullptr;
};

TEST_F(DestructibleTest, TheChildDropLootGetsTheCustomTheDefaultOrItsOwnTable) {
    // The pot's table is read before the first step, so that it can be compared with what the
    // child holds once tables have been handed out.
    LootTableRef potOwn = BodyDrop("Pot")->LootTable;
    ASSERT_TRUE(potOwn);
    Step();
    struct Case {
        const char* name;
        LootTableRef want;
    };
    // The three routes are: a custom table switched on by UseCustomLootTable, the scene's default
    // for crates, and the child's own table. Pot takes the last because the default tables list
    // only "Crate".
    const Case cases[] = {
        {"CustomCrate", Find("CustomCrate")->LootTable},
        {"PlainCrate", DefaultLootTables::GetDestructibleLootTable(DestructibleType::Crate)},
        {"Pot", potOwn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two empty references would compare equal, so the wanted table must be present for the
        // checks below to mean anything.
        ASSERT_TRUE(c.want);
        EXPECT_EQ(Find(c.name)->GetLootTable(), c.want);
        EXPECT_EQ(BodyDrop(c.name)->LootTable, c.want);
    }
    // Only the first active DropLoot among the children is given the table.
    SceneObject* spare = &SceneObject::Find("PlainCrate")->transform().GetChild(0)->sceneObject();
    EXPECT_FALSE(spare->GetComponent<DropLoot>()->LootTable);
}

TEST_F(DestructibleTest, ADestructibleSharesItsChildsEntityAndOneWithoutChildrenIsRemoved) {
    for (const char* name : {"CustomCrate", "PlainCrate", "Pot"}) {
        SCOPED_TRACE(name);
        const DropLoot* drop = BodyDrop(name);
        // The JSON gives the parent no Entity, so its id must come from the child. This already
        // holds before the first step.
        EXPECT_EQ(EntityManager::GetID(*Find(name)), EntityManager::GetID(*drop));
        EXPECT_EQ(EntityManager::Get<DropLoot>(*Find(name)), drop);
    }
    Step();
    EXPECT_EQ(SceneObject::Find("Empty"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Warning, "Destructible on '/Empty' has no children"));
}

TEST_F(DestructibleTest, CountScrapCountsOnlyScrapOfTheChosenTable) {
    // The crate default has chance 1 and an amount from 2 to 2, so the count is exactly 2. Its
    // entry names no LootTemplate and still counts as scrap.
    EXPECT_EQ(Find("PlainCrate")->CountScrap(), 2.0f);
    EXPECT_EQ(Find("Pot")->CountScrap(), 0.0f);          // bones
    EXPECT_EQ(Find("CustomCrate")->CountScrap(), 0.0f);  // its custom table, not the crate default
}

TEST_F(DestructibleTest, ABrokenCrateDropsItsDefaultLoot) {
    // Without this frame the child would not yet hold the crate table when it dies.
    Step();
    // Child 0 is the inactive "Spare", so the body is child 1.
    SceneObject* body = &SceneObject::Find("PlainCrate")->transform().GetChild(1)->sceneObject();
    body->GetComponent<Health>()->Died.Invoke(EntityManager::GetID(*body));
    Transform* loot = ContainerManager::Get(ContainerType::Loot);
    // An assertion rather than an expectation, since the loop below reads children 0 and 1.
    ASSERT_EQ(loot->childCount(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(loot->GetChild(i)->sceneObject().name(), "Scrap");
}

// The first level's crate, with the level's default tables and the content's scrap template.
class DestructibleContentTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Resources::UnloadAll();  // as above
    }
};

TEST_F(DestructibleContentTest, TheFirstLevelsCrateDropsScrap) {
    {
        // Capturing starts before the load, so errors logged while the level loads count too.
        LogCapture log;
        ASSERT_TRUE(SceneManager::LoadScene("Level1.1Scene"));
        Step(2);
        SceneObject* body = SceneObject::Find("CrateEntity");
        ASSERT_TRUE(body);
        auto* drop = body->GetComponent<DropLoot>();
        ASSERT_TRUE(drop && drop->LootTable);
        EXPECT_EQ(drop->LootTable, DefaultLootTables::GetDestructibleLootTable(DestructibleType::Crate));
        EXPECT_EQ(drop->LootTable->LootDrops[0]->LootTemplate.get(), ScrapAnalyzer::getScrapTemplate());
        // The comparison above would also pass with null on both sides; this rules that out.
        ASSERT_TRUE(ScrapAnalyzer::getScrapTemplate());
        const float scrap = SceneObject::Find("Crate")->GetComponent<Destructible>()->CountScrap();
        // The amount is rolled, so either 2 or 3 is accepted here, and the drop is then held to
        // whichever number was counted.
        EXPECT_TRUE(scrap == 2.0f || scrap == 3.0f) << scrap;

        body->GetComponent<Health>()->Died.Invoke(EntityManager::GetID(*body));
        Transform* loot = ContainerManager::Get(ContainerType::Loot);
        EXPECT_EQ(loot->childCount(), static_cast<int>(scrap));  // the count drew the amount it drops
        for (int i = 0; i < loot->childCount(); ++i)
            EXPECT_EQ(loot->GetChild(i)->sceneObject().name(), "Scrap");
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_EQ(log.Count(LogType::Error), 0u) << log.Messages(LogType::Error).front();
    }
}

}  // namespace
