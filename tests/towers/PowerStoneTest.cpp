#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuildFixture.h"
#include "combat/CollectLoot.h"
#include "core/objects/CacheObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "towers/PowerStone.h"
#include "towers/PowerStoneIndicator.h"

using namespace Gravik;

// Stones and the hero of the build fixture, given a loot magnet.
class PowerStoneTest : public BuildTest {
protected:
    void SetUp() override {
        BuildTest::SetUp();
        engine::SceneObject* magnet = Inactive("Loot Magnet", {0, 0}, "Untagged", &build->transform());
        auto* circle = magnet->AddComponent<engine::CircleCollider2D>();
        circle->SetIsTrigger(true);
        circle->SetRadius(2.5f);
        magnet->AddComponent<CollectLoot>();
        magnet->SetActive(true);
        Step();
    }

    PowerStone* Stone(engine::Vector2 at, PowerStoneType type, bool pickup) {
        engine::SceneObject* o = Inactive("PowerStone", at);
        o->SetLayer(17);
        o->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
        auto* circle = o->AddComponent<engine::CircleCollider2D>();
        circle->SetIsTrigger(true);
        circle->SetRadius(0.2f);
        auto* stone = o->AddComponent<PowerStone>();
        stone->Type = type;
        stone->IsPickup = pickup;
        o->SetActive(true);
        return stone;
    }

    // A tower paid 6 green, built east of the hero, whose refund is stones of a template with these
    // PowerStone fields; the hero has stepped back.
    int32_t TowerRefundingStones(const std::string& stoneFields) {
        engine::SceneObject* stoneTemplate =
            MakeTemplate(R"({"objects": [{"id": 1, "name": "PowerStoneTemplate",
            "layer": 17, "components": [
            {"type": "CircleCollider2D", "id": 3, "fields": {"isTrigger": true, "radius": 0.2}},
            {"type": "PowerStone", "id": 4, "fields": {"Type": "Green", )" +
                         stoneFields + "}}]}]}");
        towerTemplate->GetComponent<DropLoot>()->LootTable->LootDrops.front()->LootTemplate = stoneTemplate;
        Equip(6, 0);
        Place({6, 0});
        const int32_t id = BuildOne();
        Place({0, 0});
        StepSeconds(0.3f);
        return id;
    }
};

// What a collected stone changes: the spendable counts always; the save for a pickup; the stones in
// play for a green refund. Blue changes nothing.
TEST_F(PowerStoneTest, ACollectedStoneCountsByColourAndKind) {
    struct Case {
        PowerStoneType type;
        bool pickup;
        int green, yellow, inPlay, savedGreen, savedYellow;
    };
    const std::vector<Case> cases = {
        {PowerStoneType::Green, true, 4, 2, 0, 4, 2},  {PowerStoneType::Green, false, 4, 2, -1, 3, 2},
        {PowerStoneType::Yellow, true, 3, 3, 0, 3, 3}, {PowerStoneType::Yellow, false, 3, 3, 0, 3, 2},
        {PowerStoneType::Blue, true, 3, 2, 0, 3, 2},
    };
    int collected = 0;
    PowerStone::PowerStoneCollected().Add([&collected] { ++collected; });
    for (const Case& c : cases) {
        collected = 0;
        SCOPED_TRACE(std::string(engine::EnumName(c.type)) + (c.pickup ? " pickup" : " refund"));
        Equip(3, 2);
        build->NumGreenPowerStonesInPlay = 0;
        PowerStone* stone = Stone({20, 20}, c.type, c.pickup);
        stone->OnCollected(0);
        EXPECT_EQ(collected, 1);
        EXPECT_EQ(build->NumGreenPowerStones(), c.green);
        EXPECT_EQ(build->NumYellowPowerStones(), c.yellow);
        EXPECT_EQ(build->NumGreenPowerStonesInPlay, c.inPlay);
        EXPECT_EQ(Saved().NumGreenPowerStones, c.savedGreen);
        EXPECT_EQ(Saved().NumYellowPowerStones, c.savedYellow);
        engine::Object::DestroyImmediate(&stone->sceneObject());
    }
}

// A tower's refund drops as refund stones that fly home by themselves; once they are all in, the
// counts are what the save says. Beside the hero the stones land in the magnet's circle, which pulls
// them before they start home themselves: each must still count once.
class PowerStoneRefundTest : public PowerStoneTest, public ::testing::WithParamInterface<float> {};
INSTANTIATE_TEST_SUITE_P(TowerDistance, PowerStoneRefundTest, ::testing::Values(6.0f, 1.0f));

TEST_P(PowerStoneRefundTest, ADestroyedTowersRefundFliesHomeAndTheCountsAgreeWithTheSave) {
    engine::SceneObject* stoneTemplate = MakeTemplate(R"({"objects": [{"id": 1, "name": "PowerStoneTemplate",
        "layer": 17, "components": [
        {"type": "Rigidbody2D", "id": 2, "fields": {"bodyType": "Kinematic"}},
        {"type": "CircleCollider2D", "id": 3, "fields": {"isTrigger": true, "radius": 0.2}},
        {"type": "PowerStone", "id": 4, "fields": {"Type": "Green", "IsPickup": true}}]}]})");
    towerTemplate->GetComponent<DropLoot>()->LootTable->LootDrops.front()->LootTemplate = stoneTemplate;
    Equip(6, 0);
    Place({GetParam(), 0});
    const int32_t id = BuildOne();
    Place({0, 0});
    StepSeconds(0.3f);
    ASSERT_EQ(build->NumGreenPowerStones(), 2);
    ASSERT_EQ(build->NumGreenPowerStonesInPlay, 4);
    EntityManager::Get<Health>(id)->Kill();
    Step();
    const std::vector<PowerStone*> stones = EntityManager::GetAll<PowerStone>();
    ASSERT_EQ(stones.size(), 4u);
    for (const PowerStone* stone : stones) EXPECT_FALSE(stone->IsPickup);
    StepSeconds(4.0f);
    EXPECT_TRUE(EntityManager::GetAll<PowerStone>().empty());
    EXPECT_EQ(build->NumGreenPowerStones(), 6);
    EXPECT_EQ(build->NumGreenPowerStonesInPlay, 0);
    build->RefreshTowers(Saved());
    EXPECT_EQ(build->NumGreenPowerStones(), 6);
    EXPECT_EQ(Saved().NumGreenPowerStones, 6);
}

// A refund drop with no free spot: its stones come home at once, as refund stones.
TEST_F(PowerStoneTest, AFailedRefundDropComesHomeAtOnce) {
    const int32_t id = TowerRefundingStones(R"("IsPickup": true)");
    Wall({6, 0}, {9, 9});
    EntityManager::Get<Health>(id)->Kill();
    Step();
    EXPECT_EQ(build->NumGreenPowerStones(), 6);
    EXPECT_EQ(build->NumGreenPowerStonesInPlay, 0);
    EXPECT_EQ(Saved().NumGreenPowerStones, 6);
}

// A tower's refund stones grow to full size in their drop's flight (the drop tells each stone it
// was dropped, which must not end the flight), and one sent home still in the air lands at once.
TEST_F(PowerStoneTest, RefundStonesFlyAtFullSize) {
    const int32_t id = TowerRefundingStones(R"("Delay": -1)");
    EntityManager::Get<Health>(id)->Kill();
    StepSeconds(0.2f);
    std::vector<PowerStone*> stones = EntityManager::GetAll<PowerStone>();
    ASSERT_GE(stones.size(), 3u);
    PowerStone* late = stones.back();
    EXPECT_LT(late->transform().localScale().x, 0.99f);
    late->GoToHero();
    EXPECT_FLOAT_EQ(late->transform().localScale().x, 1.0f);
    StepSeconds(1.0f);
    for (PowerStone* stone : EntityManager::GetAll<PowerStone>())
        EXPECT_FLOAT_EQ(stone->transform().localScale().x, 1.0f) << stone->sceneObject().name();
}

// A waiting stone bobs up and down by its hover height; going home ends the bob.
TEST_F(PowerStoneTest, AWaitingStoneHoversUntilItStartsHome) {
    PowerStone* stone = Stone({6, 0}, PowerStoneType::Green, false);
    stone->Delay = -1;
    stone->HooverDistance = 0.25f;
    stone->HoverDuration = 0.5f;
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 120; ++i) {
        Step();
        lowest = std::min(lowest, stone->transform().position().y);
        highest = std::max(highest, stone->transform().position().y);
    }
    EXPECT_TRUE(stone->isTweening());
    EXPECT_NEAR(lowest, 0.0f, 0.02f);
    EXPECT_NEAR(highest, 0.25f, 0.02f);
    stone->GoToHero();
    EXPECT_FALSE(stone->isTweening());
}

// A refund stone off screen has its icon under the level's canvas, pinned inside the screen's edge
// on the stone's side; on screen the icon hides. A pickup stone has no indicator.
TEST_F(PowerStoneTest, ARefundStoneOffScreenIsPointedAtFromTheScreensEdge) {
    engine::Screen::SetSize(1280, 720);
    engine::SceneObject* cameraObject = Make("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition({0, 0, -10});
    cameraObject->AddComponent<engine::Camera>()->orthographicSize = 5;
    engine::SceneObject* canvasObject = Inactive("Canvas", {0, 0});
    canvasObject->AddComponent<engine::RectTransform>();
    canvasObject->AddComponent<engine::Canvas>();
    canvasObject->AddComponent<CacheObject>()->Mode = CacheMode::Name;
    canvasObject->SetActive(true);
    engine::SceneObject* icon = Make("PowerStoneIconTemplate");
    icon->AddComponent<engine::RectTransform>();
    icon->AddComponent<engine::Image>();
    icon->SetActive(false);

    auto indicated = [&](engine::Vector2 at, bool pickup) {
        PowerStone* stone = Stone(at, PowerStoneType::Green, pickup);
        stone->Delay = -1;
        auto* indicator = stone->sceneObject().AddComponent<PowerStoneIndicator>();
        indicator->EdgeBuffer = 40;
        indicator->IconTemplate = icon;
        return engine::Handle<PowerStoneIndicator>(indicator);
    };
    const engine::Handle<PowerStoneIndicator> picked = indicated({3, 1}, true);
    const engine::Handle<PowerStoneIndicator> far = indicated({30, 2}, false);
    Step();
    Step();
    EXPECT_FALSE(picked) << "a pickup's indicator removes itself";
    ASSERT_TRUE(far);
    engine::SceneObject* shown = far->Icon();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->transform().parent(), &canvasObject->transform());
    EXPECT_TRUE(shown->activeSelf());
    auto* rect = dynamic_cast<engine::RectTransform*>(&shown->transform());
    ASSERT_NE(rect, nullptr);
    // The right edge less the buffer; the height of the stone (2 units of 72 pixels above the centre).
    EXPECT_NEAR(rect->anchoredPosition().x, 1280 - 40, 0.5f);
    EXPECT_NEAR(rect->anchoredPosition().y, 360 + 2 * 72, 8.0f);  // less its hover
    EXPECT_EQ(shown->GetComponent<engine::Image>()->color, engine::Color::clear());
    StepSeconds(0.6f);
    EXPECT_EQ(shown->GetComponent<engine::Image>()->color, engine::Color::white());

    far->transform().SetPosition({2, 0, 0});
    Step();
    EXPECT_FALSE(shown->activeSelf()) << "on screen";
    const engine::Handle<engine::SceneObject> iconHandle(shown);
    engine::Object::Destroy(&far->sceneObject());
    Step();
    EXPECT_FALSE(iconHandle) << "the icon goes with its stone";
}
