/*
 * Turns world positions into nodes of the level's grid graph and loads that graph when a level
 * starts. Lookups go from a position through GetNodeXY to a node; without a graph they answer
 * null, an empty list or (0, 0) and do not fail. LoadLevelAstarGraph::Start loads before it asks
 * for obstacles, since those come from the loaded graph.
 */
#include "ai/PathGraphUtility.h"

#include <cmath>

#include "core/values/Vector3X.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/base/Log.h"
#include "engine/path/Avoidance.h"
#include "engine/path/GridGraph.h"
#include "engine/path/PathSystem.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "services/screens/LevelUtility.h"

using engine::Log;
using namespace Gravik;

namespace Gravik {

engine::GridGraph* PathGraphUtility::GetGraph() {
    // The path system is asked for only when there is a current world. Of its graphs, the first is
    // the one used everywhere here.
    engine::PathSystem* system = engine::World::Current() ? engine::PathSystem::active() : nullptr;
    return system && !system->graphs.empty() ? system->graphs.front().get() : nullptr;
}

engine::Vector2Int PathGraphUtility::GetNodeXY(const engine::GridGraph& graph,
                                               const engine::Vector3& position) {
    const engine::Vector3 rounded = Vector3X::Snap(position, 1.0f);
    // Shifts the snapped position so that the graph's centre falls on the middle index. With
    // centre x 0.5 (rounded up to 1) and width 20, a snapped x of 3 gives 3 - 1 + 10 = 12. The
    // result is not clamped, so a position outside the graph gives an index below 0 or past the
    // edge.
    return {static_cast<int>(rounded.x) - static_cast<int>(std::ceil(graph.center.x)) + graph.width() / 2,
            static_cast<int>(rounded.y) - static_cast<int>(std::ceil(graph.center.y)) + graph.depth() / 2};
}

engine::Vector2Int PathGraphUtility::GetNodeXY(const engine::Vector3& position) {
    const engine::GridGraph* graph = GetGraph();
    // (0, 0) is also the index of a real cell, so a caller that must tell the two apart checks
    // GetGraph first.
    return graph ? GetNodeXY(*graph, position) : engine::Vector2Int(0, 0);
}

engine::GridNode* PathGraphUtility::GetNode(const engine::Vector3& position) {
    engine::GridGraph* graph = GetGraph();
    if (!graph) return nullptr;
    const engine::Vector2Int xy = GetNodeXY(*graph, position);
    return graph->GetNode(xy.x, xy.y);
}

engine::GridNode* PathGraphUtility::GetNodeOfCell(const engine::Vector3Int& cell) {
    // The half moves from the cell's whole coordinates to its middle: cell (3, -2) asks for (3.5,
    // -1.5).
    return GetNode(engine::Vector3(static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f, 0));
}

bool PathGraphUtility::IsNodeAtPositionTagged(const engine::Vector3& position,
                                              std::initializer_list<AStarTag> tags) {
    const engine::GridNode* node = GetNode(position);
    // Null is tested first because HasTag logs it as an error, while here it only means that no
    // node lies there.
    return node && GraphNodeX::HasTag(node, tags);
}

std::vector<engine::GridNode*> PathGraphUtility::GetNodesInRegion(const engine::Bounds& bounds) {
    engine::GridGraph* graph = GetGraph();
    return graph ? graph->GetNodesInRegion(bounds) : std::vector<engine::GridNode*>{};
}

bool GraphNodeX::HasTag(const engine::GridNode* node, std::initializer_list<AStarTag> tags) {
    if (!node) {
        Log::Error("Node is null! This should not happen!");
        return false;
    }
    // A blocked node matches no tag, whatever its own tag is. A node carries a single tag, so a
    // list asks for any one of them, and an empty list gives false.
    if (!node->walkable) return false;
    for (AStarTag tag : tags)
        if (node->tag == static_cast<uint32_t>(tag)) return true;
    return false;
}

void GravikRVONavmesh::InitializeGraphObstacles() {
    if (const engine::GridGraph* graph = PathGraphUtility::GetGraph())
        engine::AvoidanceSimulator::Current().RebuildGraphObstacles(*graph);
}

std::string LoadLevelAstarGraph::GetGraphPath(std::string_view scenePath, std::string_view sceneName) {
    // The pieces are joined without separators, so the folder parts must bring their own.
    return std::string(graphDataPath) + LevelUtility::GetLevelSceneSubFolder(scenePath) +
           LevelUtility::GetLevelDataName(sceneName) + "Graph";
}

void LoadLevelAstarGraph::Load(bool /*showConfirm*/) {
    if (!engine::World::Require("AI: LoadLevelAstarGraph::Load needs a World")) return;
    const engine::Scene* scene = LevelUtility::GetActiveLevelScene();
    if (!scene) return;
    const std::string path = GetGraphPath(LevelUtility::GetScenePath(scene->name()), scene->name());
    engine::TextAsset* asset = engine::Resources::TryLoad<engine::TextAsset>(path);
    if (!asset) {
        Log::Error("A* graph not found: " + path);
        return;
    }
    engine::PathSystem* system = engine::PathSystem::active();
    // Created only once the asset is found, so a level without graph data gains no path-finding
    // object.
    if (!system) system = engine::SceneObject::Create("Pathfinding")->AddComponent<engine::PathSystem>();
    system->LoadGraphs(*asset);
}

void LoadLevelAstarGraph::Start() {
    if (!enabled()) return;
    Load(false);
    GravikRVONavmesh::InitializeGraphObstacles();
}

}  // namespace Gravik

GRAVIK_REFLECT(LoadLevelAstarGraph, "LoadLevelAstarGraph") {
    type.Base<engine::Behaviour>();
}
