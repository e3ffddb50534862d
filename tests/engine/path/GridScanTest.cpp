#include <gtest/gtest.h>

#include <vector>

#include "EngineTest.h"
#include "engine/path/GridGraph.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {

// Asks physics node by node, as a graph with its own check does: the reference for the scan.
class NodeByNodeGraph : public GridGraph {
public:
    bool CheckWalkable(const GridNode& node) const override { return GridGraph::CheckWalkable(node); }
};

class GridScanTest : public EngineTest {
protected:
    SceneObject* Obstacle(Vector3 position, int layer = 14) {
        SceneObject* o = Make("Obstacle");
        o->SetLayer(layer);
        o->transform().SetPosition(position);
        return o;
    }
};

// The scan's walkable flags, tags, penalties and links equal those of the node-by-node check over
// a level of wall blocks, a turned box, round, capsule, polygon, edge and trigger shapes, shapes
// just touching or just missing node circles, and shapes on a layer the graph ignores.
TEST_F(GridScanTest, ScanningByRowsMatchesAskingEachNode) {
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            if ((x * 7 + y * 3) % 11 < 3 || x == 0 || y == 23)
                Obstacle({x + 0.5f, y + 0.5f, 0})->AddComponent<BoxCollider2D>();
    SceneObject* turned = Obstacle({30.2f, 4.1f, 0});
    turned->transform().SetEulerAngles({0, 0, 33.0f});
    turned->AddComponent<BoxCollider2D>()->SetSize({3.0f, 0.3f});
    Obstacle({28.0f, 10.0f, 0})->AddComponent<CircleCollider2D>()->SetRadius(1.7f);
    Obstacle({34.0f, 12.0f, 0})->AddComponent<CapsuleCollider2D>()->SetSize({0.6f, 4.0f});
    Obstacle({27.0f, 18.0f, 0})
        ->AddComponent<PolygonCollider2D>()
        ->SetPath(0, {{0, 0}, {3, 0.5f}, {1, 2.5f}});
    Obstacle({26.0f, 26.0f, 0})->AddComponent<EdgeCollider2D>()->SetPoints({{0, 0}, {4, 1}, {6, 5}, {9, 5}});
    auto* trigger = Obstacle({36.5f, 30.5f, 0})->AddComponent<BoxCollider2D>();
    trigger->SetIsTrigger(true);
    // Unit nodes of diameter 0.8 reach 0.4 from centres at .5: the first box's top edge touches
    // node (38, 2)'s circle, the second box misses the circles above and below by 0.05.
    Obstacle({38.5f, 2.05f, 0})->AddComponent<BoxCollider2D>()->SetSize({1.0f, 0.1f});
    Obstacle({38.5f, 5.0f, 0})->AddComponent<BoxCollider2D>()->SetSize({1.0f, 0.1f});
    Obstacle({32.5f, 32.5f, 0}, 3)->AddComponent<BoxCollider2D>()->SetSize({5.0f, 5.0f});

    struct Case {
        const char* what;
        float nodeSize;
        float diameter;
        int32_t layers;
    };
    for (const Case& c :
         {Case{"unit nodes", 1.0f, 0.8f, 1 << 14}, Case{"half nodes", 0.5f, 1.0f, 1 << 14},
          Case{"points", 1.0f, 0.0f, 1 << 14}, Case{"two layers", 1.0f, 0.8f, (1 << 14) | (1 << 3)}}) {
        SCOPED_TRACE(c.what);
        GridGraph rows;
        NodeByNodeGraph nodes;
        int blocked = 0;
        for (GridGraph* g : {static_cast<GridGraph*>(&rows), static_cast<GridGraph*>(&nodes)}) {
            g->center = Vector3(21.0f, 21.0f, 0.0f);
            g->obstacleLayers = c.layers;
            g->collisionDiameter = c.diameter;
            g->initialPenalty = 5;
            const int cells = static_cast<int>(42 / c.nodeSize);
            g->SetDimensions(cells, cells, c.nodeSize);
            for (GridNode& n : g->nodes()) n.tag = 3;  // a scan starts every tag afresh
            g->Scan();
        }
        ASSERT_EQ(rows.nodeCount(), nodes.nodeCount());
        for (size_t i = 0; i < rows.nodeCount(); ++i) {
            const GridNode &a = rows.nodes()[i], &b = nodes.nodes()[i];
            SCOPED_TRACE(testing::Message() << "node " << a.x << "," << a.y);
            ASSERT_EQ(a.walkable, b.walkable);
            ASSERT_EQ(a.tag, b.tag);
            ASSERT_EQ(a.penalty, b.penalty);
            ASSERT_EQ(a.connections, b.connections);
            if (!a.walkable) ++blocked;
        }
        // Both kinds of node are there to compare.
        EXPECT_GT(blocked, 100);
        EXPECT_LT(blocked, static_cast<int>(rows.nodeCount()) / 2);
    }
}

}  // namespace
