#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ShippedLevelTest.h"
#include "combat/DropLoot.h"
#include "core/objects/ContainerManager.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteFiles.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "scripting/CheckpointTrigger.h"
#include "services/saving/ResourceDatabase.h"
#include "services/saving/Saver.h"
#include "services/session/SaveFileManager.h"
#include "services/settings/GravikApplicationSettings.h"
#include "shared/Entity.h"
#include "shared/EntityManager.h"
#include "towers/Build.h"
#include "towers/Pickups.h"
#include "towers/PowerStone.h"

using namespace engine;
using namespace Gravik;

namespace {

// The first level as shipped, with pickups dropped in it by a crate and by a tower.
class PickupSavingTest : public ShippedLevelTest {
protected:
    // A pickup of the template dropped at the position by a dropper with that tag.
    template <typename T = PowerStone>
    T* Drop(const char* guid, Vector3 at, const std::string& dropperTag) {
        SceneObject* dropper = Make("Dropper");
        dropper->SetActive(false);
        dropper->SetTag(dropperTag);
        dropper->AddComponent<Entity>();
        auto* drop = dropper->AddComponent<DropLoot>();
        dropper->SetActive(true);
        SceneObject* stone = Instantiate(*ResourceDatabase::GetResourceByGuid<SceneObject>(guid),
                                         ContainerManager::Get(ContainerType::Loot));
        stone->transform().SetPosition(at);
        auto* part = stone->GetComponent<T>();
        part->OnDropLoot(*drop);
        return part;
    }
    static std::vector<std::pair<PowerStoneType, Vector3>> StonesInLoot() {
        std::vector<std::pair<PowerStoneType, Vector3>> found;
        for (const SceneObject* o : Under(ContainerType::Loot))
            if (const PowerStone* stone = o->GetComponent<PowerStone>())
                found.emplace_back(stone->Type, o->transform().position());
        return found;
    }
    // The save ids of the level's saved objects at the scene root (where its placements put pickups),
    // by object name.
    static std::map<std::string, std::vector<std::string>> RootSaveIds() {
        std::map<std::string, std::vector<std::string>> ids;
        for (SceneObject* root : SceneManager::GetActiveScene().GetRootObjects())
            if (const Saver* saver = root->GetComponent<Saver>(); saver && !root->IsDestroyed())
                ids[root->name()].push_back(saver->SaveId());
        return ids;
    }
    template <typename T>
    static T* Placed() {
        for (SceneObject* root : SceneManager::GetActiveScene().GetRootObjects())
            if (T* part = root->GetComponent<T>(); part && !root->IsDestroyed()) return part;
        return nullptr;
    }
    // Taken by the hero as its loot magnet takes loot: collected, then destroyed.
    static void Take(Pickup& pickup) {
        const int32_t hero = EntityManager::GetID(EntityManager::Get<Build>(0)->sceneObject());
        pickup.OnCollected(hero);
        Object::Destroy(&pickup.sceneObject());
    }
};

// The key and the yellow stone that the first level places are taken before a checkpoint: after the
// reload they are gone and the save keeps what they gave, while the potion left lying is there
// once, not twice. Every placement has an id of its own, the same on the next load.
TEST_F(PickupSavingTest, PlacedPickupsTakenBeforeACheckpointStayTakenAfterTheReload) {
    LoadLevel();
    const auto ids = RootSaveIds();
    ASSERT_EQ(ids.count("GoldKey"), 1u);
    ASSERT_EQ(ids.count("YellowPowerStone"), 1u);
    ASSERT_EQ(ids.count("HealthPotion"), 1u);
    ASSERT_EQ(ids.count("Collectible"), 1u);
    std::vector<std::string> all;
    for (const auto& [name, list] : ids) all.insert(all.end(), list.begin(), list.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "two placements share a save id";

    const SaveFile before = SaveFileManager::ReadOnlyState();
    Take(*Placed<Key>());
    PowerStone* stone = Placed<PowerStone>();
    ASSERT_NE(stone, nullptr);
    ASSERT_EQ(stone->Type, PowerStoneType::Yellow);
    Take(*stone);
    // The hero (saved at the first checkpoint) walks into the second, which saves the level once,
    // at its number.
    int reached = 0;
    auto token = CheckpointTrigger::CheckpointReached.Add([&reached] { ++reached; });
    EntityManager::Get<Build>(0)->transform().SetPosition(
        EntityManager::Get<CheckpointTrigger>(2)->transform().position());
    Step(5);
    CheckpointTrigger::CheckpointReached.Remove(token);
    EXPECT_EQ(reached, 1);
    ASSERT_EQ(SaveFileManager::ReadOnlyState().CurrentCheckpoint(), 2);

    LoadLevel();
    EXPECT_EQ(Placed<Key>(), nullptr);
    EXPECT_EQ(Placed<PowerStone>(), nullptr);
    const auto after = RootSaveIds();
    EXPECT_EQ(after.count("GoldKey"), 0u);
    EXPECT_EQ(after.count("YellowPowerStone"), 0u);
    EXPECT_EQ(after.at("HealthPotion"), ids.at("HealthPotion"));
    EXPECT_EQ(after.at("Collectible"), ids.at("Collectible"));
    const SaveFile& saved = SaveFileManager::ReadOnlyState();
    EXPECT_EQ(saved.NumGoldKeys, before.NumGoldKeys + 1);
    EXPECT_EQ(saved.NumYellowPowerStones, before.NumYellowPowerStones + 1);
}

// A stone a crate drops is the level's: it comes back, in its colour and place, after a checkpoint
// reload, as a dropped key does, and one taken before the save does not. A tower's refund stone is
// not saved.
TEST_F(PickupSavingTest, ADroppedPickupStoneComesBackAfterACheckpointReloadAndARefundDoesNot) {
    LoadLevel();
    PowerStone* pickup = Drop(PowerStone::yellowTemplateGuid, {12, 3, 0}, "Untagged");
    PowerStone* refund = Drop(PowerStone::templateGuid, {13, 3, 0}, "Tower");
    Drop<Key>("2d7e41c08b5a4f9e93c6a1b0d4e5f607", {14, 3, 0}, "Untagged");
    PowerStone* taken = Drop(PowerStone::templateGuid, {15, 3, 0}, "Untagged");
    Object::Destroy(&taken->sceneObject());
    EXPECT_TRUE(pickup->IsPickup);
    EXPECT_FALSE(refund->IsPickup);
    // Shortly, before the hover has moved it far.
    Step();
    const Vector3 at = pickup->transform().position();
    ASSERT_TRUE(CheckpointTrigger::PerformSave(1));

    LoadLevel();
    EXPECT_EQ(Names(ContainerType::Loot), (std::vector<std::string>{"YellowPowerStone", "GoldKey"}));
    const auto stones = StonesInLoot();
    ASSERT_EQ(stones.size(), 1u);
    EXPECT_EQ(stones[0].first, PowerStoneType::Yellow);
    EXPECT_NEAR(stones[0].second.x, at.x, 1e-4);
    EXPECT_NEAR(stones[0].second.y, at.y, 0.2);
}

}  // namespace
