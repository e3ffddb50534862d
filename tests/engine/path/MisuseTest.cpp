#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "EngineTest.h"
#include "MisuseTable.h"
#include "engine/path/GridGraph.h"
#include "engine/path/PathSystem.h"

using namespace engine;

namespace {

PathSystem& System() {
    return *SceneObject::Create("Path")->AddComponent<PathSystem>();
}

// Each refused call leaves nothing queued: the frame after it (the table steps one) runs as if
// it had not been made.
const Misuse kMisuses[] = {
    {"NegativeGraphSize", "PATH: a grid graph has no negative size",
     [] {
         GridGraph graph;
         graph.SetDimensions(-2, 4, 1.0f);
         return graph.width() == 0 && graph.depth() == 0 && graph.nodes().empty();
     }},
    {"NoNodeSize", "PATH: a grid graph needs a positive node size",
     [] {
         GridGraph graph;
         graph.SetDimensions(4, 4, 0.0f);
         return graph.width() == 0 && graph.nodeSize() == 1.0f;
     }},
    {"EmptyGraphUpdate", "PATH: UpdateGraphs needs an update",
     [] {
         PathSystem& system = System();
         system.UpdateGraphs(std::unique_ptr<GraphUpdateObject>());
         return !system.HasPendingGraphUpdates();
     }},
    {"EmptyWorkItem", "PATH: AddWorkItem needs a function",
     [] {
         PathSystem& system = System();
         system.AddWorkItem(std::function<void(PathSystem&)>());
         return !system.HasPendingGraphUpdates();
     }},
    {"EmptyPath", "PATH: StartPath needs a path",
     [] {
         System().StartPath(nullptr);
         return true;  // a queued null path would crash the frame that follows
     }},
};
GRAVIK_MISUSE_TABLE(Path, EngineTest, kMisuses);

}  // namespace
