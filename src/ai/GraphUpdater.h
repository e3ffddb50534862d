#pragma once
#include <cstdint>

#include "ai/AStarTag.h"
#include "core/objects/EventGroup.h"
#include "engine/base/Bounds.h"
#include "engine/path/GraphUpdate.h"

namespace engine {
struct GridNode;
}

namespace Gravik {

// A tag-only update that ranks by tag priority: a node keeps a tag of higher priority than the
// update's (AStarTagX::GetPriority); an equal one is replaced.
class GravikGraphUpdateObject : public engine::GraphUpdateObject {
public:
    using engine::GraphUpdateObject::GraphUpdateObject;
    bool unsetTag = false;

    void Apply(engine::GridNode& node) override;
};

// Prioritised tag updates of the active path graph, and the notice to whoever covers the nodes.
class GraphUpdater {
public:
    // Raised per node index after a tag update over it, with the node; lives with the World.
    static EventGroup<uint32_t, engine::GridNode*>& TagUpdated();

    // Queues a tag update over the box (applied before the next search, in the order queued), then
    // raises TagUpdated for each node in it at once. Updates started by those handlers are queued
    // but raise no notices of their own. Without a path-finding object in the scene it logs an error
    // and does nothing.
    static void SetTag(const engine::Bounds& bounds, AStarTag tag, bool unsetTag);
    static void UnsetTag(const engine::Bounds& bounds) { SetTag(bounds, AStarTag::None, true); }

    // False while a notice pass runs.
    static bool canIssueTagUpdated();

private:
    static void TryIssueTagUpdated(const engine::Bounds& bounds);
};

}  // namespace Gravik
