#pragma once
#include "ai/AStarTag.h"
#include "engine/base/Bounds.h"

namespace Gravik {

// Tag-only updates of the active path graph.
class GraphUpdater {
public:
    // Sets the tag of the nodes inside the box (None when unsetTag), leaving walkability and
    // penalties alone; applied before the next search. Without a path-finding object in the scene it
    // logs an error and does nothing.
    static void SetTag(const engine::Bounds& box, AStarTag tag, bool unsetTag);
};

}  // namespace Gravik
