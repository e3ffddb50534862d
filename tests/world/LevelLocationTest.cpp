/*
 * Checks how a level marker shows its lock state, tags the path graph beneath it and notes who
 * stands on it. The fixture gives the marker two blank sprites, told apart by pointer, and a
 * visitor collider that the tests hand straight to the trigger callbacks. A path graph exists only
 * in the test that makes one, so the others also run the marker without path finding.
 */
#include <gtest/gtest.h>

#include <memory>

#include "EngineTest.h"
#include "ai/GraphUpdater.h"
#include "engine/base/Log.h"
#include "engine/path/PathSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "world/LevelLocation.h"

using namespace engine;
using namespace Gravik;

namespace {

class LevelLocationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        marker = Make("Marker");
        marker->transform().SetPosition(Vector3(2.5f, 1.5f, 0));
        location = marker->AddComponent<LevelLocation>();
        location->SpriteRenderer = marker->AddComponent<SpriteRenderer>();
        // The fixture keeps the raw pointers, both to compare with Shown() and to destroy the
        // sprites in TearDown.
        location->UnLockedSprite = unlocked = new Sprite();
        location->LockedSprite = locked = new Sprite();
        visitor = Make("Hero")->AddComponent<BoxCollider2D>();
    }
    void TearDown() override {
        Object::DestroyImmediate(unlocked);
        Object::DestroyImmediate(locked);
        EngineTest::TearDown();
    }
    Sprite* Shown() const { return location->SpriteRenderer->sprite.get(); }

    SceneObject* marker = nullptr;
    LevelLocation* location = nullptr;
    Collider2D* visitor = nullptr;
    Sprite* unlocked = nullptr;
    Sprite* locked = nullptr;
};

TEST_F(LevelLocationTest, ALockedMarkerIsAStructureToPathFinding) {
    auto* paths = Make("Path")->AddComponent<PathSystem>();
    GridGraph& graph = paths->AddGridGraph();
    // Six by four unit nodes centred on (3, 2) span x 0 to 6 and y 0 to 4, so the marker at (2.5,
    // 1.5) sits in the middle of node (2, 1). Its neighbours (3, 1) and (2, 2) must keep tag 0,
    // which shows the tagged area does not spill over.
    graph.center = Vector3(3, 2, 0);
    graph.SetDimensions(6, 4, 1.0f);

    location->SetLocked(true);
    paths->FlushGraphUpdates();
    EXPECT_EQ(Shown(), locked);
    EXPECT_EQ(graph.GetNode(2, 1)->tag, static_cast<uint8_t>(AStarTag::Structure));
    EXPECT_EQ(graph.GetNode(3, 1)->tag, 0);
    EXPECT_EQ(graph.GetNode(2, 2)->tag, 0);

    location->SetLocked(false);
    EXPECT_EQ(Shown(), unlocked);
}

TEST_F(LevelLocationTest, WithoutPathFindingLockingOnlyShowsTheSprite) {
    LogCapture log;
    location->SetLocked(true);
    EXPECT_EQ(Shown(), locked);
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    // Asked directly, the updater says why nothing happened.
    GraphUpdater::SetTag(Bounds(Vector3(0, 0, 0), Vector3(1, 1, 1)), AStarTag::Structure, false);
    // The capture has been running since before SetLocked, so this one error comes from the direct
    // call.
    EXPECT_EQ(log.Count(LogType::Error), 1u);
}

TEST_F(LevelLocationTest, OnlyWhatStandsOnTheMarkerCanStartItsLevel) {
    location->SetLocked(false);
    // Entering alone does not set onLocation; the stay callback does.
    location->OnTriggerEnter2D(*visitor);
    EXPECT_FALSE(location->onLocation);
    location->OnTriggerStay2D(*visitor);
    EXPECT_TRUE(location->onLocation);
    // An occupied marker shows the locked sprite even though it was unlocked above, so the sprite
    // alone does not tell the lock state.
    EXPECT_EQ(Shown(), locked);
    // Stepping off clears it, so Return pressed elsewhere starts nothing.
    location->OnTriggerExit2D(*visitor);
    EXPECT_FALSE(location->onLocation);
}

}  // namespace
