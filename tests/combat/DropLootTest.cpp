/*
 * Rolls loot tables and checks what appears under the loot container, when, and where it lands.
 * Dropper gives the current owner a table, TryDropLoot or HandleDropLoot rolls it, and Loot finds
 * the results by name. The objects exist as soon as the roll is over but fly during later frames,
 * so tests of amounts read at once while tests of positions step time first. RecordingLoot sits on
 * the templates and reports through static counters, which SetUp clears along with seeding Random.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "LootDrops.h"
#include "combat/DropLoot.h"
#include "combat/Health.h"
#include "combat/IDropLootListener.h"
#include "combat/LootTable.h"
#include "core/objects/ContainerManager.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "towers/ICollectible.h"

using namespace engine;
using namespace Gravik;

namespace {

// A loot object that records what the drop tells it.
class RecordingLoot : public Behaviour, public ICollectible, public IDropLootListener {
public:
    // Static because the calls arrive on copies made by the drop, some of which are destroyed
    // before the test looks.
    static inline std::vector<float> spawnedAt;
    static inline int dropped = 0;
    static inline int failed = 0;

    // Notes the simulated time, from which the gaps between the objects of one entry are measured.
    void OnSpawned() override { spawnedAt.push_back(Time::time()); }
    void OnCollected(int32_t) override {}
    bool CanCollect(int32_t) override { return true; }
    void OnCollectFailed(int32_t) override {}
    void OnDropLoot(DropLoot&) override { ++dropped; }
    void OnDropLootFailed() override { ++failed; }
};

}  // namespace

GRAVIK_REFLECT(RecordingLoot, "Test.Loot.RecordingLoot") {
    type.Base<Behaviour>().Interface<ICollectible>().Interface<IDropLootListener>();
}

namespace {

class DropLootTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SetFrameDelta(0.01f);
        RecordingLoot::spawnedAt.clear();
        RecordingLoot::dropped = RecordingLoot::failed = 0;
        // A fixed seed makes rolls and landing spots repeat from run to run.
        Random::InitState(7);
        // The loot container needs this root. Without it loot ends up at the top of the scene, as
        // a later test shows.
        Make("Level");
        coin = Template("CoinTemplate");
        gem = Template("GemTemplate");
        owner = Make("Crate");
        // Away from the origin, so that a landing spot measured from the origin would be noticed.
        owner->transform().SetPosition({10, 10, 0});
    }

    // Copies lose the Template ending: CoinTemplate gives objects named Coin, the name to pass to
    // Loot.
    SceneObject* Template(const std::string& name) {
        return MakeTemplate(R"({"objects":[{"name":")" + name +
                            R"(","components":[{"type":"Test.Loot.RecordingLoot"},
                               {"type":"CircleCollider2D","fields":{"isTrigger":true}}]}]})");
    }
    static std::shared_ptr<LootDrop> Drop(SceneObject* lootTemplate, float chance, int min, int max) {
        return MakeLootDrop(lootTemplate, chance, min, max);
    }
    // Attaches to whatever owner is at the moment, so a test that needs a second dropper replaces
    // owner first.
    DropLoot* Dropper(std::vector<std::shared_ptr<LootDrop>> drops, bool exclusive = false) {
        auto* dropLoot = owner->AddComponent<DropLoot>();
        dropLoot->LootTable = std::make_shared<LootTable>();
        dropLoot->LootTable->LootDrops = std::move(drops);
        dropLoot->LootTable->Exclusive = exclusive;
        dropLoot->DropDistance = 2.0f;
        return dropLoot;
    }
    // The dropped objects of that name under the loot container.
    static std::vector<SceneObject*> Loot(const std::string& name) {
        // Destroyed objects can stay under the container until the next step, so they are skipped
        // and the count is right straight after a roll.
        std::vector<SceneObject*> found;
        Transform* container = ContainerManager::Get(ContainerType::Loot);
        if (!container) return found;
        for (int i = 0; i < container->childCount(); ++i) {
            SceneObject& child = container->GetChild(i)->sceneObject();
            if (child.name() == name && !child.IsDestroyed()) found.push_back(&child);
        }
        return found;
    }
    // A wall round the owner, so that no spot near it is free.
    void WallIn() {
        SceneObject* wall = Make("Wall");
        wall->SetLayer(14);
        wall->transform().SetPosition(owner->transform().position());
        // Reaches 10 units from the owner in each direction, far beyond the drop distance of 2.
        wall->AddComponent<BoxCollider2D>()->SetSize({20, 20});
        // Lets physics take in the new collider before a roll asks for free spots.
        Step();
    }

    SceneObject* coin = nullptr;
    SceneObject* gem = nullptr;
    SceneObject* owner = nullptr;
};

TEST_F(DropLootTest, RollsEntriesInOrderHonouringChanceExclusiveAndEmptyAmounts) {
    struct Case {
        const char* name;
        float coinChance;
        int coinMin;
        bool exclusive;
        size_t coins;
        size_t gems;
        bool success;
        bool dropped;
    };
    const std::vector<Case> cases = {
        {"both entries drop", 1.0f, 2, false, 2, 3, true, true},
        {"a failed roll is skipped", 0.0f, 2, false, 0, 3, true, true},
        {"exclusive stops after the first drop", 1.0f, 2, true, 2, 0, true, true},
        {"exclusive does not count a failed roll", 0.0f, 2, true, 0, 3, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new crate for each case, as the previous one keeps its own dropper.
        owner = Make("Crate");
        DropLoot* dropLoot =
            Dropper({Drop(coin, c.coinChance, c.coinMin, c.coinMin), Drop(gem, 1.0f, 3, 3)}, c.exclusive);
        // Loot from earlier cases is still in the container, so the amounts are compared as
        // differences.
        const size_t coinsBefore = Loot("Coin").size();
        const size_t gemsBefore = Loot("Gem").size();
        DropLoot::DropLootResult result = dropLoot->TryDropLoot();
        EXPECT_EQ(result.Success, c.success);
        EXPECT_EQ(result.Dropped, c.dropped);
        EXPECT_EQ(Loot("Coin").size() - coinsBefore, c.coins);
        EXPECT_EQ(Loot("Gem").size() - gemsBefore, c.gems);
    }
}

TEST_F(DropLootTest, AmountsStartingAtZeroNeverCountAsLoot) {
    // The minimum decides: the first entry could yield up to 5 coins, but as its range starts at 0
    // it does not count as loot, even at a chance of 1.
    DropLoot* dropLoot = Dropper({Drop(coin, 1.0f, 0, 5), Drop(gem, 1.0f, 0, 1)});
    EXPECT_FALSE(dropLoot->HasLoot());
    DropLoot::DropLootResult result = dropLoot->TryDropLoot();
    EXPECT_FALSE(result.Success);
    EXPECT_FALSE(result.Dropped);
    dropLoot->HandleDropLoot();
    EXPECT_TRUE(Loot("Coin").empty());
    EXPECT_TRUE(Loot("Gem").empty());
}

TEST_F(DropLootTest, ObjectsOfAnEntryFlyOneAfterAnotherToTheDropLocation) {
    DropLoot* dropLoot = Dropper({Drop(coin, 1.0f, 4, 4)});
    SceneObject* location = Make("Chest");
    location->transform().SetPosition({3, -2, 0});
    // A given location replaces the search for free spots, so the coins all land on one point.
    dropLoot->DropLocation = &location->transform();

    const float start = Time::time();
    dropLoot->HandleDropLoot();
    std::vector<SceneObject*> coins = Loot("Coin");
    ASSERT_EQ(coins.size(), 4u);
    // The listeners are told during the roll, before a single coin has moved.
    EXPECT_EQ(RecordingLoot::dropped, 4);
    for (SceneObject* c : coins)
        EXPECT_EQ(c->transform().position(), Vector3(10, 10, 0));  // still at the crate
    // The fourth coin sets off at 0.45 s and still has time to arrive.
    StepSeconds(1.0f);
    for (SceneObject* c : coins) EXPECT_EQ(c->transform().position(), Vector3(3, -2, 0));
    ASSERT_EQ(RecordingLoot::spawnedAt.size(), 4u);
    // The starts are due at 0, 0.15, 0.30 and 0.45 s. The tolerance of 0.011 allows for one frame
    // of 0.01 s and rounding.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(RecordingLoot::spawnedAt[i] - start, 0.15f * static_cast<float>(i), 0.011f) << i;
}

TEST_F(DropLootTest, LandingSpotsAreFreeAndInsideTheRing) {
    // A wall fills everything left of the crate.
    SceneObject* wall = Make("Wall");
    wall->SetLayer(14);
    // Centred at x = 0 and 20 wide, the wall ends at x = 10, exactly where the crate stands.
    wall->transform().SetPosition({0, 10, 0});
    wall->AddComponent<BoxCollider2D>()->SetSize({20, 20});
    Step();
    DropLoot* dropLoot = Dropper({Drop(coin, 1.0f, 12, 12)});
    dropLoot->HandleDropLoot();
    // Twelve coins leaving 0.15 s apart need 1.65 s before the last one sets off.
    StepSeconds(3.0f);
    std::vector<SceneObject*> coins = Loot("Coin");
    // Guards the loop below, which would pass without checking anything if no coin had found a
    // spot. Fewer than twelve are accepted.
    ASSERT_FALSE(coins.empty());
    for (SceneObject* c : coins) {
        const Vector3 p = c->transform().position();
        const float d = Vector3::Distance(p, {10, 10, 0});
        // The ring runs from minDropDistance to the dropper's DropDistance of 2, with a little
        // slack for rounding.
        EXPECT_GE(d, DropLoot::minDropDistance - 1e-4f) << p.ToString();
        EXPECT_LE(d, dropLoot->DropDistance + 1e-4f) << p.ToString();
        EXPECT_GT(p.x, 10.0f + 0.5f) << "overlaps the wall: " << p.ToString();  // the coin's radius is 0.5
    }
}

TEST_F(DropLootTest, AnEntryWithoutSpotsFailsOnceAndEndsTheRoll) {
    WallIn();
    // The gem has a chance of 1, so its absence at the end can come only from the roll having
    // stopped at the coins.
    DropLoot* dropLoot = Dropper({Drop(coin, 1.0f, 3, 3), Drop(gem, 1.0f, 1, 1)});
    std::vector<std::pair<std::shared_ptr<LootDrop>, int32_t>> failures;
    dropLoot->DropLootFailed.Add([&](std::shared_ptr<LootDrop> drop, int32_t count) {
        failures.push_back({drop, count});
    });

    DropLoot::DropLootResult result = dropLoot->TryDropLoot();
    EXPECT_FALSE(result.Success);
    EXPECT_FALSE(result.Dropped);
    // The event is raised once for the entry and carries the amount of 3 that could not be placed,
    // while the listener on the loot hears of each object.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].first, dropLoot->LootTable->LootDrops[0]);
    EXPECT_EQ(failures[0].second, 3);
    EXPECT_EQ(RecordingLoot::failed, 3);  // once per object, on the temporary copy
    EXPECT_EQ(RecordingLoot::dropped, 0);
    Step();
    EXPECT_TRUE(Loot("Coin").empty());  // the temporary copy is gone
    EXPECT_TRUE(Loot("Gem").empty());   // the rest of the table was not rolled
}

TEST_F(DropLootTest, DeathDropsAfterTheDelay) {
    auto* health = owner->AddComponent<Health>();
    DropLoot* dropLoot = Dropper({Drop(coin, 1.0f, 2, 2)});
    dropLoot->DropDelay = 0.5f;
    // The event is raised by hand, which tests the drop without the rest of a death.
    health->Died.Invoke(owner->InstanceId());
    StepSeconds(0.4f);
    EXPECT_TRUE(Loot("Coin").empty());
    StepSeconds(0.2f);
    EXPECT_EQ(Loot("Coin").size(), 2u);
    // A tenth of a second more than the DropDelay of 0.5, so a death that waits for this part does
    // not cut off the drop.
    EXPECT_FLOAT_EQ(dropLoot->DieDelay(), 0.6f);
}

TEST_F(DropLootTest, AHealthThatStartsDeadNeverDrops) {
    auto* health = owner->AddComponent<Health>();
    // The Died event below is raised as in the test before; this flag is what holds the drop back.
    health->StartDead(true);
    Dropper({Drop(coin, 1.0f, 2, 2)});
    health->Died.Invoke(owner->InstanceId());
    StepSeconds(0.5f);
    EXPECT_TRUE(Loot("Coin").empty());
}

TEST_F(DropLootTest, EntriesWithoutTemplateAreRemovedAtCreationWithOneError) {
    LogCapture log;
    auto table = std::make_shared<LootTable>();
    // Three of the four entries are unusable: two lack a template and one is a null pointer. They
    // give a single error together.
    table->LootDrops = {Drop(nullptr, 1.0f, 1, 1), Drop(coin, 1.0f, 1, 1), Drop(nullptr, 1.0f, 1, 1),
                        nullptr};
    SceneObject* holder = Make("Holder");
    // Inactive while the table is assigned, because the entries are examined at creation and the
    // table has to be there by then.
    holder->SetActive(false);
    auto* dropLoot = holder->AddComponent<DropLoot>();
    dropLoot->LootTable = table;
    holder->SetActive(true);
    // The test's own pointer sees the removal, so the shared table itself is changed, not a copy
    // held by the dropper.
    ASSERT_EQ(table->LootDrops.size(), 1u);
    EXPECT_EQ(table->LootDrops[0]->LootTemplate.get(), coin);
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_TRUE(log.Contains(LogType::Error, "LootDrop.LootTemplate cannot be null!"));
}

TEST_F(DropLootTest, ATemplateLostBeforeTheRollEndsItWithThePath) {
    DropLoot* dropLoot = Dropper({Drop(gem, 1.0f, 1, 1), Drop(coin, 1.0f, 1, 1)});
    // Destroyed at once, after the dropper was created, so the check at creation cannot catch it
    // and the roll has to.
    Object::DestroyImmediate(coin);
    LogCapture log;
    DropLoot::DropLootResult result = dropLoot->TryDropLoot();
    // The gem comes first with a chance of 1, yet the result reports neither success nor a drop:
    // the lost template decides the outcome of the whole roll.
    EXPECT_FALSE(result.Success);
    EXPECT_FALSE(result.Dropped);
    EXPECT_TRUE(log.Contains(LogType::Error, "Loot template cannot be null. Path: /Crate"));
}

TEST_F(DropLootTest, AlwaysDropRollsUntilSomethingDropsAndGivesUpOnATableThatCannot) {
    DropLoot* dropLoot = Dropper({Drop(coin, 0.5f, 1, 1)});
    dropLoot->LootTable->AlwaysDrop = true;
    // At a chance of one half, twenty plain rolls would give about ten coins. Exactly twenty means
    // that empty rolls were repeated until a coin fell.
    for (int i = 0; i < 20; ++i) dropLoot->HandleDropLoot();
    EXPECT_EQ(Loot("Coin").size(), 20u);

    owner = Make("Bones");
    // With a chance of 0 the repetition could go on forever, so it is cut off after 1000 rolls and
    // an error is logged.
    DropLoot* never = Dropper({Drop(gem, 0.0f, 1, 1)});
    never->LootTable->AlwaysDrop = true;
    LogCapture log;
    never->HandleDropLoot();
    EXPECT_TRUE(Loot("Gem").empty());
    EXPECT_TRUE(log.Contains(LogType::Error, "dropped nothing in 1000 rolls"));
}

TEST_F(DropLootTest, WithoutALevelRootLootGoesToTheSceneRoot) {
    // Removed immediately, so that the search for the root fails within this same frame.
    Object::DestroyImmediate(SceneObject::Find("Level"));
    DropLoot* dropLoot = Dropper({Drop(coin, 1.0f, 2, 2)});
    LogCapture log;
    DropLoot::DropLootResult result = dropLoot->TryDropLoot();
    EXPECT_TRUE(result.Success && result.Dropped);
    EXPECT_TRUE(log.Contains(LogType::Error, "No container object 'Loot'"));
    // Found by name in the whole scene, since there is no container to look under. The missing
    // container costs an error but not the loot.
    SceneObject* loot = SceneObject::Find("Coin");
    ASSERT_TRUE(loot);
    EXPECT_EQ(loot->transform().parent(), nullptr);
}

TEST_F(DropLootTest, DroppersSharingATableDropTheSameAmounts) {
    auto shared = std::make_shared<LootTable>();
    // The wide range matters: amounts rolled separately for three droppers would seldom agree.
    shared->LootDrops = {Drop(coin, 1.0f, 1, 50)};
    std::vector<DropLoot*> droppers;
    for (int i = 0; i < 3; ++i) {
        owner = Make("Rat");
        droppers.push_back(owner->AddComponent<DropLoot>());
        // The same table object is handed to all three, so an amount settled once for the table
        // holds for each of them.
        droppers.back()->LootTable = shared;
        droppers.back()->DropDistance = 2.0f;
    }
    std::vector<size_t> counts;
    for (DropLoot* d : droppers) {
        const size_t before = Loot("Coin").size();
        d->HandleDropLoot();
        counts.push_back(Loot("Coin").size() - before);
    }
    // Rules out the case in which nothing dropped, where three equal zeros would pass the
    // comparisons.
    EXPECT_GE(counts[0], 1u);
    EXPECT_EQ(counts[1], counts[0]);
    EXPECT_EQ(counts[2], counts[0]);
}

}  // namespace
