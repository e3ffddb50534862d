/*
 * Checks how tags get onto the nodes of the path-finding grid and how positions find their nodes.
 * A tag request covers a box, and the priorities of the request and of the node's present tag
 * decide which one stays. Scene entities issue such requests when enabled, disabled or destroyed,
 * and apply themselves again when another pass reaches their nodes. Requests may wait in the path
 * system, so tests read results through Tag(), which flushes them first. The last test builds the
 * grid from a level's graph file instead of the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentFolder.h"
#include "EngineTest.h"
#include "ai/AStarTag.h"
#include "ai/GraphUpdateSceneEntity.h"
#include "ai/GraphUpdater.h"
#include "ai/PathGraphUtility.h"
#include "engine/assets/Resources.h"
#include "engine/base/Log.h"
#include "engine/path/GridGraph.h"
#include "engine/path/PathSystem.h"
#include "engine/scene/SceneManager.h"

using namespace engine;
using namespace Gravik;

TEST(AStarTagPriority, RanksTagsAndRemovals) {
    struct Case {
        int tag;
        bool unset;
        int priority;
    };
    // A removal ranks 50 whichever tag it is given, above tags 2 to 5 and below 1, 6 and 7.
    // Numbers that are no known tag rank 0, like tag 0, and are not an error.
    for (const Case c : {Case{1, false, 70},
                         {0, false, 0},
                         {2, false, 30},
                         {3, false, 40},
                         {4, false, 10},
                         {5, false, 20},
                         {6, false, 60},
                         {7, false, 60},
                         {3, true, 50},
                         {1, true, 50},
                         {9, false, 0},
                         {-1, false, 0}}) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(AStarTagX::GetPriority(static_cast<AStarTag>(c.tag), c.unset), c.priority);
    }
    // Bits 1 and 2 are clear, so walkers may not enter nodes with tag 1 or 2. Flying adds bit 1
    // alone, which leaves tag 2 closed to both.
    EXPECT_EQ(PathGraphUtility::WalkTags, 0b11111001u);
    EXPECT_EQ(PathGraphUtility::FlyTags, PathGraphUtility::WalkTags | (1u << 1));
}

TEST(LoadLevelAstarGraphPaths, FollowTheSceneFolderAndLevelName) {
    struct Case {
        const char* path;
        const char* name;
        const char* graph;
    };
    // The leading "Scenes" folder is swapped for the graph folder, subfolders are kept, and the
    // name is cut at "Scene" before "Graph" is added. Variants such as "_Boss" and "_Dark"
    // therefore use the graph of their base level.
    for (const Case c :
         {Case{"Scenes/Level1.2Scene", "Level1.2Scene", "Data/AStarGraphData/Level1.2Graph"},
          {"Scenes/Level2.3Scene_Boss", "Level2.3Scene_Boss", "Data/AStarGraphData/Level2.3Graph"},
          {"Scenes/Chapter2/Caves/Level2.1Scene_Dark", "Level2.1Scene_Dark",
           "Data/AStarGraphData/Chapter2/Caves/Level2.1Graph"}})
        EXPECT_EQ(LoadLevelAstarGraph::GetGraphPath(c.path, c.name), c.graph);
}

class PathGraphTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        paths = Make("Pathfinding")->AddComponent<PathSystem>();
        graph = &paths->AddGridGraph();
        // Nodes on whole numbers: node (x, y) at (x - 4, y - 3).
        graph->center = Vector3(0.5f, 0.5f, 0);
        // Ten columns of size 1 around 0.5 put the first node's centre at 0.5 - 5 + 0.5 = -4, and
        // eight rows put it at 0.5 - 4 + 0.5 = -3. The helpers below subtract the same 4 and 3.
        graph->SetDimensions(10, 8, 1.0f);
    }
    GridNode* At(int x, int y) { return graph->GetNode(x, y); }
    int Tag(int x, int y) {
        paths->FlushGraphUpdates();
        return At(x, y)->tag;
    }
    // A 1 x 1 box over node (x, y).
    static Bounds Box(float x, float y, float size = 0.9f) {
        // A size of 0.9 reaches 0.45 to each side, so the box covers its node's centre and stays
        // clear of the neighbours, which are 1 away.
        return Bounds(Vector3(x - 4, y - 3, 0), Vector3(size, size, 1));
    }
    // The fields can be set after AddComponent because the entity does not tag anything before the
    // next frame; a test must Step() before it expects the tag.
    GraphUpdateSceneEntity* Entity(const char* name, AStarTag tag, float x, float y, float delay = 0) {
        SceneObject* o = Make(name);
        o->transform().SetPosition(Vector3(x - 4, y - 3, 0));
        auto* e = o->AddComponent<GraphUpdateSceneEntity>();
        e->AStarTag = tag;
        e->Delay = delay;
        e->Size = Vector3(0.9f, 0.9f, 1);
        return e;
    }

    PathSystem* paths = nullptr;
    GridGraph* graph = nullptr;
};

TEST_F(PathGraphTest, PositionsRoundHalvesAwayFromZeroToOneNode) {
    struct Case {
        Vector3 position;
        int x, y;
    };
    // The node is the rounded position plus (4, 3). For (2.5, -2.5) the halves round to 3 and -3,
    // giving node (7, 0); -0.5 rounds to -1, giving column 3.
    for (const Case c : {Case{{0, 0, 0}, 4, 3},
                         {{2.5f, -2.5f, 0}, 7, 0},
                         {{0.49f, 0.5f, 0}, 4, 4},
                         {{-0.5f, 1.2f, 0}, 3, 4},
                         {{3.5f, 0, 0}, 8, 3}}) {
        SCOPED_TRACE(testing::Message() << c.position.x << ", " << c.position.y);
        EXPECT_EQ(PathGraphUtility::GetNodeXY(c.position), Vector2Int(c.x, c.y));
        EXPECT_EQ(PathGraphUtility::GetNode(c.position), At(c.x, c.y));
    }
    // 5.5 rounds to 6, which would be column 10, one past the last.
    EXPECT_EQ(PathGraphUtility::GetNode({5.5f, 0, 0}), nullptr) << "outside the grid";
    EXPECT_EQ(At(4, 3)->position, Vector3(0, 0, 0)) << "the node's centre is the whole-number position";
}

TEST_F(PathGraphTest, TagTestsSkipBlockedNodesAndReportANullOne) {
    At(4, 3)->tag = static_cast<uint8_t>(AStarTag::Pit);
    // The node keeps its default tag, None, so being blocked is the one reason the None test on it
    // fails.
    At(5, 3)->walkable = false;
    EXPECT_TRUE(PathGraphUtility::IsNodeAtPositionTagged({0, 0, 0}, {AStarTag::Tower, AStarTag::Pit}));
    EXPECT_FALSE(PathGraphUtility::IsNodeAtPositionTagged({0, 0, 0}, {AStarTag::None}));
    EXPECT_FALSE(PathGraphUtility::IsNodeAtPositionTagged({1, 0, 0}, {AStarTag::None}))
        << "a blocked node matches no tag";
    LogCapture log;
    EXPECT_FALSE(PathGraphUtility::IsNodeAtPositionTagged({40, 0, 0}, {AStarTag::None}));
    EXPECT_FALSE(GraphNodeX::HasTag(nullptr, {AStarTag::None}));
    EXPECT_EQ(log.Messages(LogType::Error),
              std::vector<std::string>{"Node is null! This should not happen!"});
}

TEST_F(PathGraphTest, TagUpdatesNeverReplaceAHigherPriority) {
    struct Case {
        AStarTag before;
        AStarTag tag;
        bool unset;
        AStarTag after;
    };
    // Pit and ClassicTD_NonPath_Buildable outrank a removal and survive it, while Structure does
    // not. Setting None without the unset flag has the lowest rank, so it cannot clear Dangerous:
    // taking a tag off needs the flag.
    for (const Case c : {Case{AStarTag::Tower, AStarTag::Structure, false, AStarTag::Tower},
                         {AStarTag::Structure, AStarTag::Tower, false, AStarTag::Tower},
                         {AStarTag::Structure, AStarTag::Structure, false, AStarTag::Structure},
                         {AStarTag::Pit, AStarTag::None, true, AStarTag::Pit},
                         {AStarTag::Structure, AStarTag::None, true, AStarTag::None},
                         {AStarTag::ClassicTD_NonPath_Buildable, AStarTag::None, true,
                          AStarTag::ClassicTD_NonPath_Buildable},
                         {AStarTag::Dangerous, AStarTag::None, false, AStarTag::Dangerous},
                         {AStarTag::None, AStarTag::None, false, AStarTag::None}}) {
        SCOPED_TRACE(testing::Message() << int(c.before) << " <- " << int(c.tag) << c.unset);
        // Written straight to the node, past the priority rule, so that each case starts from its
        // own tag whatever the last one left.
        At(2, 2)->tag = static_cast<uint8_t>(c.before);
        GraphUpdater::SetTag(Box(2, 2), c.tag, c.unset);
        EXPECT_EQ(Tag(2, 2), static_cast<int>(c.after));
        EXPECT_EQ(Tag(3, 2), 0) << "outside the box";
    }
}

TEST_F(PathGraphTest, NoPathObjectLogsAndSetsNothing) {
    // The fixture's paths and graph pointers are dead from here on, so the rest of the test must
    // not use At() or Tag().
    Object::DestroyImmediate(&paths->sceneObject());
    LogCapture log;
    GraphUpdater::SetTag(Box(2, 2), AStarTag::Tower, false);
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_EQ(PathGraphUtility::GetNode({0, 0, 0}), nullptr);
    EXPECT_TRUE(PathGraphUtility::GetNodesInRegion(Box(2, 2)).empty());
}

TEST_F(PathGraphTest, OverlappingEntitiesGiveTheirTagsBackWhenOneGoes) {
    GraphUpdateSceneEntity* tower = Entity("Tower", AStarTag::Tower, 2, 2);
    GraphUpdateSceneEntity* gate = Entity("Gate", AStarTag::Structure, 2, 2);
    EXPECT_EQ(Tag(2, 2), 0) << "tagged at the end of the first frame";
    Step();
    EXPECT_TRUE(tower->isTagApplied() && gate->isTagApplied());
    EXPECT_EQ(Tag(2, 2), static_cast<int>(AStarTag::Tower));

    // A node holds one tag and does not remember the Structure beneath the Tower, so that tag can
    // return only if the gate applies it anew. Disabling needs no further frame, but enabling
    // again does.
    tower->SetEnabled(false);
    EXPECT_EQ(Tag(2, 2), static_cast<int>(AStarTag::Structure)) << "the gate re-applied after the removal";
    tower->SetEnabled(true);
    Step();
    EXPECT_EQ(Tag(2, 2), static_cast<int>(AStarTag::Tower));
    Object::DestroyImmediate(&gate->sceneObject());
    EXPECT_EQ(Tag(2, 2), static_cast<int>(AStarTag::Tower)) << "a removal leaves a higher tag alone";
    Object::DestroyImmediate(&tower->sceneObject());
    EXPECT_EQ(Tag(2, 2), 0);
}

TEST_F(PathGraphTest, ADelayedTaggingIsCancelledByDisablingAndWaitsAnewWhenEnabled) {
    // Steps of 0.25 add up exactly in floating point, so the frames fall on the same side of the 2
    // second delay on every run.
    SetFrameDelta(0.25f);
    GraphUpdateSceneEntity* gate = Entity("Gate", AStarTag::Structure, 5, 5, 2.0f);
    int before = 0;
    gate->OnBeforeApplyTag.Add([&] {
        ++before;
        // Reads the node directly, since Tag() would flush the path system in the middle of
        // applying.
        EXPECT_EQ(At(5, 5)->tag, 0) << "raised before the tag goes on";
    });
    StepSeconds(1.0f);
    EXPECT_TRUE(gate->isApplyingTag());
    gate->SetEnabled(false);
    StepSeconds(2.0f);
    EXPECT_EQ(Tag(5, 5), 0);
    EXPECT_EQ(before, 0);

    gate->SetEnabled(true);
    // One second had passed before the disabling. Had the delay resumed, 1 + 1.5 would be past 2
    // and the tag would be on; counted afresh it goes on between 1.5 and 2.25.
    StepSeconds(1.5f);
    EXPECT_EQ(Tag(5, 5), 0) << "the delay starts again";
    StepSeconds(0.75f);
    EXPECT_EQ(Tag(5, 5), static_cast<int>(AStarTag::Structure));
    EXPECT_EQ(before, 1);
}

TEST_F(PathGraphTest, AnEntityReappliesOncePerNodeAPassReaches) {
    GraphUpdateSceneEntity* wide = Entity("Wide", AStarTag::Tower, 2, 2);
    wide->Size = Vector3(2.9f, 0.9f, 1);  // nodes (1..3, 2)
    int applied = 0;
    wide->OnBeforeApplyTag.Add([&] { ++applied; });
    Step();
    EXPECT_EQ(applied, 1);
    // The box spans x from -2.45 to -0.55 and so holds the nodes at -2 and -1, which are (2, 2)
    // and (3, 2). The entity applies itself once for each within this call, 1 + 2 = 3, and its own
    // passes do not set off more.
    GraphUpdater::SetTag(Bounds(Vector3(-1.5f, -1, 0), Vector3(1.9f, 0.9f, 1)), AStarTag::Structure, false);
    EXPECT_EQ(applied, 3) << "two of its nodes in the other box";
    EXPECT_EQ(Tag(1, 2), static_cast<int>(AStarTag::Tower));
    EXPECT_TRUE(GraphUpdater::canIssueTagUpdated());
}

TEST_F(PathGraphTest, ALevelLoadsItsGraphOrSaysWhichIsMissing) {
    ContentFolder content;
    content.Write("BuildSettings.json", R"({"scenes": ["Scenes/Level1.1Scene", "Scenes/Level1.2Scene"]})");
    // Size 2 around 1.5 puts the nodes at 1 and 2 on both axes. The first row of text is y = 0, so
    // its "#" is node (1, 0) at position (2, 1).
    content.Write("Resources/Data/AStarGraphData/Level1.1Graph.txt",
                  "gravik-grid-graphs 1\ngraph Level1.1\ncenter 1.5 1.5 0\nscan 0 1 0\nsize 2 2 1\n"
                  "walkable\n.#\n..\nend\n");
    constexpr const char* kScene =
        R"({"objects": [{"name": "Level", "components": [{"type": "LoadLevelAstarGraph"}]}]})";
    // The fixture's own path object has to go first, or the lookup below could find its graph
    // instead of the level's.
    Object::DestroyImmediate(&paths->sceneObject());
    SceneManager::SetActiveScene(LoadSceneJson(kScene, "Level1.1Scene"));
    Step();
    ASSERT_NE(PathGraphUtility::GetGraph(), nullptr) << "the loader made the path-finding object";
    EXPECT_EQ(PathGraphUtility::GetGraph()->width(), 2);
    EXPECT_FALSE(PathGraphUtility::GetNode({2, 1, 0})->walkable) << "node (1, 0), of the file's first row";
    EXPECT_TRUE(PathGraphUtility::GetNode({1, 1, 0})->walkable);

    SceneManager::UnloadSceneAsync(*SceneManager::GetSceneByName("Level1.1Scene"));
    Step();
    LogCapture log;
    // The same scene text under another name: the loader takes the graph's path from the scene,
    // and no file was written for this level.
    SceneManager::SetActiveScene(LoadSceneJson(kScene, "Level1.2Scene"));
    Step();
    EXPECT_EQ(log.Messages(LogType::Error),
              std::vector<std::string>{"A* graph not found: Data/AStarGraphData/Level1.2Graph"});
    // Resources are shared between tests, so what was loaded from this test's content folder is
    // dropped here.
    Resources::UnloadAll();
}
