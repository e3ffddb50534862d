/*
 * Tests the listeners and requirements that let scripted events react to towers and power stones,
 * along with the touch recall button and the interact trigger that blocks building. The base
 * fixture builds and recalls real towers; the tests then count action runs or read placed towers,
 * saved stones and build errors. An invoker has to be hooked up before the event it should hear,
 * so Invoker is called first and steps a frame itself. Tests that recall a tower first wait 0.3 s,
 * so that its build time is over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BuildFixture.h"
#include "core/scene/Layer.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "scripting/InteractTrigger.h"
#include "services/input/InputManager.h"
#include "spawning/GarrisonSpawner.h"
#include "towers/MobileRecallTower.h"
#include "towers/TowerEventListeners.h"

using namespace Gravik;

namespace {

// A count instead of a flag, so that a second, unwanted run shows up.
struct CountAction : IMachineAction {
    int runs = 0;
    void DoAction() override { ++runs; }
};

class TowerEventListenersTest : public BuildTest {
protected:
    // An invoker hooked on the next frame to the one listener.
    std::pair<EventInvoker*, std::shared_ptr<CountAction>> Invoker(EventListenerSlot listener) {
        auto* invoker = Make("Invoker")->AddComponent<EventInvoker>();
        auto action = std::make_shared<CountAction>();
        invoker->Listeners.push_back(std::move(listener));
        // The invoker and the test share this one action, so the test can read runs after the
        // events. Listener and action are both set before the Step that hooks them up.
        invoker->OnEvent = action;
        Step();
        return {invoker, action};
    }
};

TEST_F(TowerEventListenersTest, BuildAndRecallListenersFireTheirInvokerOnce) {
    Equip(8, 0);
    auto [built, onBuilt] = Invoker(std::make_shared<TowerBuiltListener>());
    auto [recalled, onRecalled] = Invoker(std::make_shared<TowerRecalledListener>());
    const int32_t first = BuildOne(0);
    EXPECT_EQ(onBuilt->runs, 1);
    EXPECT_EQ(onRecalled->runs, 0);
    // Moves the hero to a free cell for the second tower, whose event would raise the count to 2
    // if the invoker were still listening.
    Place({3, 0});
    BuildOne(2);
    EXPECT_EQ(onBuilt->runs, 1) << "an invoker fires once";
    EXPECT_TRUE(built->IsInvoked());
    StepSeconds(0.3f);
    build->RecallTower(first);
    Step();
    EXPECT_EQ(onRecalled->runs, 1);
}

TEST_F(TowerEventListenersTest, TheStoneListenerFiresOnlyWhenTheSavedGreenCountChanges) {
    auto [invoker, action] = Invoker(std::make_shared<Gravik::PowerStonesUpdated>());
    // Yellow goes first on purpose: the invoker fires once, so after a green change a wrong
    // reaction to yellow would go unnoticed. There is no Step, as the listener answers within the
    // Save call.
    SaveFileManager::Save([](Ref<SaveFile>& file) { file.Value.NumYellowPowerStones += 2; });
    EXPECT_EQ(action->runs, 0) << "a yellow change";
    SaveFileManager::Save([](Ref<SaveFile>& file) { file.Value.NumGreenPowerStones += 1; });
    EXPECT_EQ(action->runs, 1);
}

TEST_F(TowerEventListenersTest, TheStoneRequirementCountsGreenStonesOnlyByItsCheckType) {
    // Two green stones in hand and 3 in play make a total of 5, so "at least 5" holds and "more
    // than 5" does not. If the 7 yellow ones counted, the total would be 12 and the second case
    // would fail.
    Equip(2, 7);
    build->RefreshTowers(Saved());
    build->NumGreenPowerStonesInPlay = 3;
    struct Case {
        PowerStoneCheckType check;
        Comparison comparison;
        int32_t value;
        bool met;
    };
    for (const Case& c : {Case{PowerStoneCheckType::Total, Comparison::GreaterThanEqualTo, 5, true},
                          Case{PowerStoneCheckType::Total, Comparison::GreaterThan, 5, false},
                          Case{PowerStoneCheckType::OnSelf, Comparison::EqualTo, 2, true},
                          Case{PowerStoneCheckType::InPlay, Comparison::EqualTo, 3, true},
                          Case{PowerStoneCheckType::OnSelf, Comparison::GreaterThan, 2, false}}) {
        NumPowerStonesRequired requirement;
        requirement.CheckType = c.check;
        requirement.Comparison = c.comparison;
        requirement.Value = c.value;
        EXPECT_EQ(requirement.IsRequirementMet(), c.met)
            << engine::EnumName(c.check) << " " << engine::EnumName(c.comparison) << " " << c.value;
    }

    auto* tool = Make("SetPowerStones")->AddComponent<SetPowerStones>();
    tool->NumGreenPowerStones = 11;
    // Replaces the saved count instead of adding to it: 2 becomes 11, not 13.
    tool->SetNumPowerStones();
    EXPECT_EQ(Saved().NumGreenPowerStones, 11);
}

TEST_F(TowerEventListenersTest, ADenDoneAppearingRecallsTheTowerOnItsCellOnly) {
    Equip(8, 0);
    const int32_t under = BuildOne(0);
    Place({3, 0});
    const int32_t beside = BuildOne(2);
    StepSeconds(0.3f);
    engine::SceneObject* den = Make("Den");
    den->AddComponent<Entity>();
    // Off the centre but still in the first tower's cell, so the match has to go by cell and not
    // by equal positions. The tower at 3 0 lies outside it.
    den->transform().SetPosition({0.2f, -0.3f, 0});
    Step();
    GarrisonSpawner::DoneSpawningSelf.Invoke(EntityManager::GetID(*den));
    Step();
    EXPECT_EQ(build->PlacedTowerIDs(), std::vector<int32_t>{beside});
    // The recalled tower is already off the placed list while its recall still runs, so both
    // states are checked.
    EXPECT_TRUE(build->IsDyingOrRecalling(under));
}

TEST_F(TowerEventListenersTest, TheTouchRecallButtonRecallsInTheFacingWhileGameplayInputIsOn) {
    Equip(8, 0);
    BuildOne(0);
    StepSeconds(0.3f);
    auto* button = Make("RecallButton")->AddComponent<MobileRecallTower>();
    Step();
    InputManager::IsGameplayInputEnabled(false);
    button->RecallTower();
    Step();
    EXPECT_EQ(build->NumTowersPlaced(), 1);
    InputManager::IsGameplayInputEnabled(true);
    // The same press now works, which shows that the switch held back the first one. Turning input
    // on again also matters beyond this test, as the setting is static.
    button->RecallTower();
    Step();
    EXPECT_EQ(build->NumTowersPlaced(), 0);
}

// ... and while he is in it, its prompt floats over it.
TEST_F(TowerEventListenersTest, TheHeroInAnInteractTriggerCannotBuildUntilShortlyAfterLeavingIt) {
    Equip(8, 0);
    // Kinematic, so gravity and contacts do not move the hero from where Place puts him.
    build->sceneObject().AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    build->sceneObject().AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
    // Hero triggers meet the hero's health layer alone.
    build->sceneObject().SetLayer(static_cast<int>(Layer::HeroHealth));
    // Stays inactive until the collider is a trigger and the component is attached, so the area
    // wakes complete.
    engine::SceneObject* area = Inactive("Prompt", {6, 0});
    area->AddComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
    auto* trigger = area->AddComponent<InteractTrigger>();
    area->SetActive(true);
    const auto prompt = [trigger] {
        engine::SceneObject* p = trigger->UiInteractSceneObject();
        return p && p->activeSelf();
    };
    build->TrySelectTowerNoCallback(0);
    // Asks for the build error alone and drops the position. None means that building is allowed.
    auto error = [this] {
        engine::Vector3 at;
        BuildError e = BuildError::None;
        build->CanBuildTower(at, e);
        return e;
    };
    Step();
    EXPECT_EQ(error(), BuildError::None);
    // The prompt object exists before the hero arrives and is merely switched off.
    ASSERT_NE(trigger->UiInteractSceneObject(), nullptr);
    EXPECT_EQ(trigger->UiInteractSceneObject()->name(), "UIInteract");
    EXPECT_FALSE(prompt());
    Place({6, 0});
    Step();
    Step();
    EXPECT_EQ(error(), BuildError::InInteractTrigger);
    EXPECT_TRUE(prompt());
    EXPECT_EQ(trigger->UiInteractSceneObject()->transform().localPosition().y,
              InteractTrigger::DefaultOffsetY);
    Place({0, 0});
    Step();
    Step();
    EXPECT_EQ(error(), BuildError::InInteractTrigger) << "the grace after leaving";
    EXPECT_FALSE(prompt());
    // The prompt goes at once but the block lasts longer. Counting with the trigger's own constant
    // keeps the test right if the grace is changed.
    for (int i = 0; i < InteractTrigger::GraceFrames; ++i) Step();
    EXPECT_EQ(error(), BuildError::None);
}

}  // namespace
