#pragma once
#include "engine/base/Vector3.h"

namespace engine {
struct GridNode;
class GridGraph;
}  // namespace engine

namespace Gravik {

// The level's grid graph, as the path-finding additions see it.
struct PathGraphUtility {
    // The graph of the scene's active path-finding object, or nullptr.
    static engine::GridGraph* GetGraph();
    // The node of the cell at the position, or nullptr.
    static engine::GridNode* GetNode(const engine::Vector3& position);
};

// The local-avoidance navmesh is not built yet: there are no obstacles to rebuild.
struct GravikRVONavmesh {
    static void InitializeGraphObstacles() {}
};

}  // namespace Gravik
