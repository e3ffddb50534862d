#include "ai/PathGraphUtility.h"

#include "core/values/Vector3X.h"
#include "engine/path/GridGraph.h"
#include "engine/path/PathSystem.h"

namespace Gravik {

engine::GridGraph* PathGraphUtility::GetGraph() {
    engine::PathSystem* system = engine::PathSystem::active();
    return system && !system->graphs.empty() ? system->graphs.front().get() : nullptr;
}

engine::GridNode* PathGraphUtility::GetNode(const engine::Vector3& position) {
    engine::GridGraph* graph = GetGraph();
    if (!graph) return nullptr;
    // Snapped to whole units, then half a cell down and left: the node of the same cell as the
    // tile there (TilemapX::GetBaseTileNearPosition), for a graph laid over the tile grid.
    const engine::Vector3 snapped = Vector3X::Snap(position, 1.0f);
    return graph->GetNode(engine::Vector3(snapped.x - 0.5f, snapped.y - 0.5f, 0.0f));
}

}  // namespace Gravik
