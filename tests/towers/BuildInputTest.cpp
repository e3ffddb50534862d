/*
 * Drives tower building and recalling through queued key events instead of direct calls. The
 * fixture starts the input system on the test world, makes a marker with its previewer and puts
 * the button controller on the build component's object. A test queues a press or release, steps
 * frames so that it takes effect, then compares the marker, the highlighted tower and the lines in
 * events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuildFixture.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/render/SpriteRenderer.h"
#include "towers/BuildPreviewer.h"
#include "towers/RPGBuildController.h"
#include "towers/RecallIndicator.h"

using namespace Gravik;
using engine::KeyCode;

// The build fixture's hero with its build buttons (keys 1 to 4, recall on R) and its marker.
class BuildInputTest : public BuildTest {
protected:
    void SetUp() override {
        BuildTest::SetUp();
        // Input is reached through static calls and outlives a test's world, so it starts from a
        // reset here and is reset again in TearDown.
        engine::InputSystem::Reset();
        ASSERT_TRUE(engine::InputSystem::Start());
        engine::InputSystem::Install(world());
        engine::SceneObject* marker = Make("BuildMarker");
        marker->AddComponent<engine::SpriteRenderer>();
        previewer = marker->AddComponent<BuildPreviewer>();
        build->sceneObject().AddComponent<RPGBuildController>();
        Step();
        // Drops what the setup frame recorded, so a test can compare the whole list.
        events.lines.clear();
    }
    void TearDown() override {
        BuildTest::TearDown();
        engine::InputSystem::Reset();
    }
    static void Key(KeyCode key, bool down) {
        engine::InputSystem::Queue(engine::InputEvent::Key(static_cast<int>(key), down));
    }
    engine::Color MarkerColor() const { return previewer->GetComponent<engine::SpriteRenderer>()->color; }

    BuildPreviewer* previewer = nullptr;
};

TEST_F(BuildInputTest, ATapBuildsWithoutTheMarkerAndAHoldShowsItFirst) {
    // Slots 0 and 2 each cost 4 here, so eight green stones pay for exactly two builds: 8 - 4
    // leaves 4, then 4 - 4 leaves 0. Key 3 is slot 2, as slots count from zero.
    Equip(8, 0);
    bool markerSeen = false;
    Key(KeyCode::Alpha3, true);
    Step();
    markerSeen |= previewer->IsShown();
    Key(KeyCode::Alpha3, false);
    Step();
    EXPECT_FALSE(markerSeen);
    EXPECT_EQ(events.lines, (std::vector<std::string>{"stones 4", "built 2"}));
    // The build puts back the selection the press made; the released button then clears it.
    Step();
    EXPECT_EQ(build->SelectedTower(), -1);

    events.lines.clear();
    Place({3, 0});
    Key(KeyCode::Alpha1, true);
    // At 0.1 s the press is still a tap; by 0.1 + 0.15 = 0.25 s it counts as a hold.
    StepSeconds(0.1f);
    EXPECT_FALSE(previewer->IsShown());
    StepSeconds(0.15f);
    EXPECT_TRUE(previewer->IsShown());
    EXPECT_EQ(previewer->transform().position(), (engine::Vector3{3, 0, 0}));
    EXPECT_EQ(MarkerColor(), (engine::Color{1, 1, 1, 0.5f}));
    Key(KeyCode::Alpha1, false);
    Step();
    EXPECT_EQ(events.lines, (std::vector<std::string>{"stones 0", "built 0"}));
    EXPECT_FALSE(previewer->IsShown());
}

TEST_F(BuildInputTest, AHoldWithTooFewStonesShowsRedAtTheOriginAndTheReleaseFails) {
    Equip(1, 0);
    Place({3, 2});
    Key(KeyCode::Alpha1, true);
    StepSeconds(0.3f);
    ASSERT_TRUE(previewer->IsShown());
    EXPECT_EQ(MarkerColor(), (engine::Color{1, 0, 0, 0.5f}));
    // The hero stands at (3, 2), yet the marker is at the origin, since no build cell is given
    // without enough stones.
    EXPECT_EQ(previewer->transform().position(), (engine::Vector3{0, 0, 0}));
    Key(KeyCode::Alpha1, false);
    Step();
    EXPECT_EQ(events.lines, (std::vector<std::string>{"failed NotEnoughPowerStones"}));
    EXPECT_FALSE(previewer->IsShown());

    // An empty slot ignores its button.
    Key(KeyCode::Alpha2, true);
    StepSeconds(0.3f);
    Key(KeyCode::Alpha2, false);
    Step();
    EXPECT_FALSE(previewer->IsShown());
    EXPECT_EQ(events.lines.size(), 1u);
}

TEST_F(BuildInputTest, HoldingRecallMarksTheTowerInTheFacingAndTheReleaseRecallsIt) {
    // The indicator goes on the template before the build, so the built tower carries its own; lit
    // below is read from that tower, not from mark.
    engine::SceneObject* mark = Make("Indicator", &towerTemplate->transform());
    auto* indicator = towerTemplate->AddComponent<RecallIndicator>();
    indicator->Indicator = mark;
    mark->SetActive(false);
    Equip(8, 0);
    Place({2, 0});
    const int32_t right = BuildOne();
    Place({0, 0}, {1, 0, 0});
    // A new tower stays inactive for its build time, so the key waits until it stands.
    StepSeconds(0.3f);
    engine::SceneObject* lit = EntityManager::Get<RecallIndicator>(right)->Indicator.get();
    ASSERT_NE(lit, nullptr);
    Key(KeyCode::R, true);
    Step(2);
    EXPECT_TRUE(lit->activeSelf());
    EXPECT_EQ(build->HighlightedTowerId(), right);
    events.lines.clear();
    Key(KeyCode::R, false);
    Step();
    EXPECT_EQ(events.lines, (std::vector<std::string>{"recalled"}));
    EXPECT_EQ(build->HighlightedTowerId(), std::nullopt);
}
