#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "ai/AStarTag.h"
#include "engine/base/Bounds.h"
#include "engine/base/Vector3.h"
#include "engine/base/VectorInt.h"
#include "engine/scene/Behaviour.h"

namespace engine {
struct GridNode;
class GridGraph;
}  // namespace engine

namespace Gravik {

// The level's grid graph as the game sees it. Nodes sit on whole-number positions: a position is
// rounded to whole units (halves away from zero) and the result addresses one node, so a
// coordinate at a half is looked up on the side away from zero. The node of tile cell (x, y) is
// the one at (x + 1, y + 1), which is how the level graphs are laid out (docs/path-graph-format.md).
struct PathGraphUtility {
    // Traversable-tag masks of path agents: walkers avoid Structure and Pit, flyers only Structure.
    static constexpr uint32_t WalkTags = 249;
    static constexpr uint32_t FlyTags = 251;

    // The first graph of the scene's active path-finding object, or nullptr (none active, or it
    // holds no graph).
    static engine::GridGraph* GetGraph();
    // The node grid coordinates of a position in the graph; (0, 0) without a graph.
    static engine::Vector2Int GetNodeXY(const engine::Vector3& position);
    static engine::Vector2Int GetNodeXY(const engine::GridGraph& graph, const engine::Vector3& position);
    // The node at GetNodeXY(position), or nullptr outside the grid or without a graph. Allocates
    // nothing.
    static engine::GridNode* GetNode(const engine::Vector3& position);
    // The node of a tile cell: the one its centre rounds to, at (x + 1, y + 1) for cells at positive
    // coordinates; nullptr outside the grid or without a graph.
    static engine::GridNode* GetNodeOfCell(const engine::Vector3Int& cell);
    // Whether the node there exists, is walkable and carries one of the tags.
    static bool IsNodeAtPositionTagged(const engine::Vector3& position, std::initializer_list<AStarTag> tags);
    // The nodes whose centres lie in the bounds, row by row; empty without a graph.
    static std::vector<engine::GridNode*> GetNodesInRegion(const engine::Bounds& bounds);
};

struct GraphNodeX {
    // False for an unwalkable node whatever its tag; a null node logs an error and counts as untagged.
    static bool HasTag(const engine::GridNode* node, std::initializer_list<AStarTag> tags);
};

// The local-avoidance obstacles made from the level graph's borders between walkable and blocked
// nodes.
struct GravikRVONavmesh {
    // Rebuilds them from the active graph, after it is loaded and whenever its walkability changed;
    // nothing without a graph.
    static void InitializeGraphObstacles();
};

// Loads the level's path graph on the level's first frame.
class LoadLevelAstarGraph : public engine::Behaviour {
public:
    static constexpr std::string_view graphDataPath = "Data/AStarGraphData/";

    // Replaces the active path-finding object's graphs by the active level scene's graph asset,
    // making the path-finding object when the scene has none. Nothing without a level scene; one
    // error line when the asset is missing or malformed, the graphs then left as they were.
    static void Load(bool showConfirm = false);
    // "Data/AStarGraphData/" + the scene's sub-folder below the level-scene folder + the level name
    // without "Scene" + "Graph".
    static std::string GetGraphPath(std::string_view scenePath, std::string_view sceneName);

protected:
    void Start() override;
};

}  // namespace Gravik
