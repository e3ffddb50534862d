/*
 * Checks point-and-click building from raw input to the finished tower: pointer, clicks and wheel
 * select a slot, plan a cell, walk the hero there and build, or recall a tower. SetUp starts the
 * input system before the base fixture, whose own setup calls the AddMover override to put the
 * movement, controller and previewer on the hero. Tests queue input and then step frames, because
 * queued events take effect only in a later frame. The controller's events append to log, so tests
 * compare their order as well as their content.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuildFixture.h"
#include "ai/GridMovement.h"
#include "ai/MovementControllers.h"
#include "engine/input/Controller.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/path/GridGraph.h"
#include "engine/path/PathSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "services/input/InputManager.h"
#include "towers/RTSBuildController.h"
#include "towers/RTSBuildPreviewer.h"

using namespace Gravik;
using engine::Vector3;

namespace {

// The build fixture's hero walking a grid graph of cells -5 to 5 with the point-and-click mover, build
// controller and previewer; the main camera shows 72 pixels a unit, the origin at the screen's centre.
class RTSBuildTest : public BuildTest {
protected:
    void SetUp() override {
        engine::InputSystem::Reset();
        // A failed start ends SetUp here and GoogleTest skips the test body, so no test runs with
        // the null pointers below.
        ASSERT_TRUE(engine::InputSystem::Start());
        // Must come before controller and data are used: AddMover runs inside this call and fills
        // the pointers.
        BuildTest::SetUp();
        engine::InputSystem::Install(world());
        engine::Screen::SetSize(1280, 720);
        engine::SceneObject* camera = Make("Main Camera");
        camera->SetTag("MainCamera");
        camera->transform().SetPosition({0, 0, -10});
        // Half the view height is 5 units, so 720 / (2 * 5) = 72 pixels a unit. PointAt has this
        // factor and the screen centre written in, so change them together.
        camera->AddComponent<engine::Camera>()->orthographicSize = 5;
        // The name matters: the previews are expected to carry it without "Template", and the
        // pinned one with "Fixed" added.
        previewTemplate = Make("CrossbowTurretPreviewTemplate");
        previewTemplate->AddComponent<engine::SpriteRenderer>();
        previewTemplate->AddComponent<RTSBuildPreview>();
        previewTemplate->SetActive(false);
        data->PreviewTemplate = previewTemplate;
        // Eight green stones and no yellow ones. A crossbow costs 4, so one build leaves 4.
        Equip(8, 0);
        controller->BuildPlanned.Add([this](int32_t slot, Vector3 at) {
            log.push_back(engine::Format("planned {0} at {1} {2}", slot, at.x, at.y));
        });
        controller->BuildCancelled.Add([this] { log.push_back("cancelled"); });
        controller->BuildCompleted.Add([this] { log.push_back("completed"); });
        PointAt({0, 0});
        Step();
        events.lines.clear();
    }
    void TearDown() override {
        // The override is static and would otherwise carry over into the next test.
        engine::Input::SetMousePositionOverride(std::nullopt);
        BuildTest::TearDown();
        engine::InputSystem::Reset();
    }
    Movement* AddMover(engine::SceneObject& hero) override {
        paths = Make("Pathfinding")->AddComponent<engine::PathSystem>();
        engine::GridGraph& graph = paths->AddGridGraph();
        graph.SetDimensions(11, 11, 1.0f);
        auto* mover = hero.AddComponent<GridMovement>();
        mover->Speed = 5;
        rts = hero.AddComponent<RTSMovementController>();
        controller = hero.AddComponent<RTSBuildController>();
        previewer = hero.AddComponent<RTSBuildPreviewer>();
        return mover;
    }

    // Gives the pixel that shows a world point, for a camera at the origin: {3.2, 0.1} becomes 640
    // + 230.4 = 870.4 and 360 + 7.2 = 367.2.
    static void PointAt(engine::Vector2 world) {
        engine::Input::SetMousePositionOverride(Vector3(640 + world.x * 72, 360 + world.y * 72, 0));
    }
    static void Click(int element) {
        engine::InputSystem::Queue(engine::InputEvent::MouseButton(element, true));
        engine::InputSystem::Queue(engine::InputEvent::MouseButton(element, false));
    }
    static void Scroll(float turn) { engine::InputSystem::Queue(engine::InputEvent::Wheel(turn)); }
    // Frames until the plan has ended, at most three seconds.
    void WalkUntilPlanEnds() {
        // The frame limit makes a plan that never ends fail the caller's checks instead of hanging
        // the run.
        for (int i = 0; i < 180 && controller->hasBuildPlanned; ++i) Step();
    }
    // Null when the slot has no entry or an empty one. A preview that is switched off is still
    // returned, so callers check activeSelf themselves.
    engine::SceneObject* Preview(bool fixed, int32_t slot = 0) {
        auto& previews = fixed ? previewer->allFixedPreviews : previewer->allPreviews;
        auto it = previews.find(slot);
        return it != previews.end() && it->second ? &it->second->sceneObject() : nullptr;
    }

    engine::PathSystem* paths = nullptr;
    RTSMovementController* rts = nullptr;
    RTSBuildController* controller = nullptr;
    RTSBuildPreviewer* previewer = nullptr;
    engine::SceneObject* previewTemplate = nullptr;
    std::vector<std::string> log;
};

TEST_F(RTSBuildTest, TheWheelStepsThroughTheFilledSlotsAndOffAndOnASingleOne) {
    std::vector<int32_t> seen;
    // Slots 0 and 2 are filled. From no selection the turns give 0, then 2, then wrap forward to
    // 0, and the backward turn wraps to 2; empty slots are skipped.
    for (float turn : {1.0f, 1.0f, 1.0f, -1.0f}) {
        Scroll(turn);
        Step();
        seen.push_back(build->SelectedTower());
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{0, 2, 0, 2}));

    SaveFileManager::Save([](Ref<SaveFile>& file) {
        file.Value.SetAllEquippedTowerData(
            {TowerType::None, TowerType::None, TowerType::None, TowerType::CrossbowTurret});
    });
    seen.clear();
    // With slot 3 alone filled, the first turn selects it and the second has no other slot to go
    // to, which gives -1, no selection.
    for (float turn : {1.0f, 1.0f}) {
        Scroll(turn);
        Step();
        seen.push_back(build->SelectedTower());
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{3, -1})) << "the one filled slot is deselected, then selected";
}

TEST_F(RTSBuildTest, AClickPlansTheCellTheHeroWalksToAndBuildsThereOnArrival) {
    ASSERT_TRUE(build->TrySelectTower(0));
    Step();
    engine::SceneObject* preview = Preview(false);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->name(), "CrossbowTurretPreview");
    EXPECT_TRUE(preview->activeSelf());
    EXPECT_EQ(preview->GetComponent<engine::SpriteRenderer>()->color, (engine::Color{1, 1, 1, 0.5f}));

    // Deliberately off the cell's centre: the plan must snap {3.2, 0.1} to the cell at 3 0.
    PointAt({3.2f, 0.1f});
    Click(engine::MouseElement::LeftButton);
    Step();
    EXPECT_TRUE(controller->hasBuildPlanned);
    // The flag is up after one frame, but the event naming the cell may need a few more.
    for (int i = 0; i < 10 && log.empty(); ++i) Step();
    EXPECT_EQ(log, (std::vector<std::string>{"planned 0 at 3 0"}));
    engine::SceneObject* fixed = Preview(true);
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->name(), "CrossbowTurretPreviewFixed");
    EXPECT_TRUE(fixed->activeSelf());
    EXPECT_EQ(fixed->transform().position(), Vector3(3, 0, 0));
    PointAt({-2, 2});
    Step();
    EXPECT_EQ(fixed->transform().position(), Vector3(3, 0, 0)) << "the pinned preview stays";
    EXPECT_EQ(preview->transform().position(), Vector3(-2, 2, 0)) << "the other follows the pointer";

    WalkUntilPlanEnds();
    // A plan that is carried out also raises "cancelled" just before "completed", so "cancelled"
    // alone does not mean that nothing gets built.
    EXPECT_EQ(log, (std::vector<std::string>{"planned 0 at 3 0", "cancelled", "completed"}));
    ASSERT_EQ(build->NumTowersPlaced(), 1);
    engine::SceneObject* tower = EntityManager::Get(build->PlacedTowerIDs().front());
    EXPECT_EQ(tower->transform().position(), Vector3(3, 0, 0));
    EXPECT_EQ(build->NumGreenPowerStones(), 4);
    EXPECT_FALSE(fixed->activeSelf());
}

TEST_F(RTSBuildTest, WithoutAClickThePointerPlansAndRecallsNothing) {
    ASSERT_TRUE(build->TrySelectTower(0));
    const int32_t id = BuildOne();
    StepSeconds(0.3f);
    PointAt({0, 0});
    StepSeconds(0.2f);
    PointAt({2, 2});
    StepSeconds(0.2f);
    EXPECT_FALSE(controller->hasBuildPlanned);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(build->PlacedTowerIDs(), std::vector<int32_t>{id});

    // Within the tower's cell but not at its centre, so the recall has to go by cell.
    PointAt({0.3f, -0.2f});
    Click(engine::MouseElement::RightButton);
    Step();
    Step();
    EXPECT_TRUE(build->PlacedTowerIDs().empty()) << "a right click recalls the tower on the cell";
    EXPECT_EQ(events.lines.back(), "recalled");
}

TEST_F(RTSBuildTest, APlanEndsOnANewPlanACancelledMoveAndTooFewGreenStones) {
    ASSERT_TRUE(build->TrySelectTower(0));
    auto plan = [this](engine::Vector2 at) {
        PointAt(at);
        Click(engine::MouseElement::LeftButton);
        // Waits until the newest line starts with "planned". Clear the log before planning again:
        // an old "planned" line at the end would stop the loop before a single Step, leaving the
        // click unhandled.
        for (int i = 0; i < 30 && (log.empty() || log.back().rfind("planned", 0) != 0); ++i) Step();
    };

    plan({3, 0});
    log.clear();
    plan({0, 3});
    EXPECT_EQ(log, (std::vector<std::string>{"cancelled", "planned 0 at 0 3"})) << "a new plan";

    log.clear();
    // No Step follows, so the event and the flag must change within this call.
    rts->ClearPath(true);
    EXPECT_EQ(log, (std::vector<std::string>{"cancelled"})) << "a cancelled move";
    EXPECT_FALSE(controller->hasBuildPlanned);

    // Building by key pays 4 of 6 green stones: the 9 yellow ones would pay for the plan, but are not
    // counted.
    Equip(6, 9);
    log.clear();
    plan({-3, 0});
    log.clear();
    // Leaves 6 - 4 = 2 green stones, short of the 4 the plan needs.
    BuildOne(2);
    EXPECT_EQ(log, (std::vector<std::string>{"cancelled"})) << "green stones below the cost";
    WalkUntilPlanEnds();
    // An extra second, so that a tower wrongly built on a late arrival would still be counted.
    StepSeconds(1.0f);
    EXPECT_EQ(build->NumTowersPlaced(), 1) << "only the tower built by key";
}

}  // namespace
