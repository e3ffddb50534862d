/*
 * Changes the tags of graph nodes inside a box and tells subscribers which nodes were touched.
 * SetTag hands the path system an update object, whose Apply settles conflicts by priority for
 * each node, and then sends a notice for each node in the box. The subscribers and the canIssue
 * flag live in the world's state, shared by the callers in that world.
 */
#include "ai/GraphUpdater.h"

#include <memory>

#include "ai/PathGraphUtility.h"
#include "engine/base/Log.h"
#include "engine/path/PathSystem.h"
#include "engine/scene/World.h"

namespace Gravik {

namespace {

struct TagNotices {
    EventGroup<uint32_t, engine::GridNode*> tagUpdated;
    bool canIssue = true;
};

}  // namespace

void GravikGraphUpdateObject::Apply(engine::GridNode& node) {
    // Read before the base call, which may overwrite it.
    const auto old = static_cast<AStarTag>(node.tag);
    engine::GraphUpdateObject::Apply(node);
    // Only a strictly lower priority is undone: over an old priority of 2, a new 1 is put back,
    // while 2 or 3 stays.
    if (AStarTagX::GetPriority(static_cast<AStarTag>(setTag), unsetTag) < AStarTagX::GetPriority(old, false))
        node.tag = static_cast<uint8_t>(old);
}

EventGroup<uint32_t, engine::GridNode*>& GraphUpdater::TagUpdated() {
    return engine::WorldState<TagNotices>().tagUpdated;
}

bool GraphUpdater::canIssueTagUpdated() {
    return engine::WorldState<TagNotices>().canIssue;
}

void GraphUpdater::SetTag(const engine::Bounds& bounds, AStarTag tag, bool unsetTag) {
    if (!engine::World::Require("AI: GraphUpdater::SetTag needs a World")) return;
    engine::PathSystem* paths = engine::PathSystem::active();
    if (!paths) {
        engine::Log::Error("GraphUpdater: no path-finding object in the scene; the tag is not set.");
        return;
    }
    auto update = std::make_unique<GravikGraphUpdateObject>(bounds);
    update->modifyTag = true;
    update->setTag = static_cast<uint32_t>(tag);
    update->unsetTag = unsetTag;
    paths->UpdateGraphs(std::move(update));
    TryIssueTagUpdated(bounds);
}

void GraphUpdater::TryIssueTagUpdated(const engine::Bounds& bounds) {
    TagNotices& notices = engine::WorldState<TagNotices>();
    if (!notices.canIssue) return;
    // Handlers may call SetTag themselves. Their updates are still handed over, but the lowered
    // flag keeps them from starting another pass inside this one.
    notices.canIssue = false;
    for (engine::GridNode* node : PathGraphUtility::GetNodesInRegion(bounds))
        notices.tagUpdated.Invoke(node->index, node);
    notices.canIssue = true;
}

}  // namespace Gravik
