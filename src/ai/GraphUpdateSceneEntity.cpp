/*
 * Keeps a tag on the path-graph nodes under an object's box for as long as the object is enabled.
 * Start or a later OnEnable schedules a routine, which applies the tag and then subscribes to the
 * notices of the box's nodes. A notice makes the entity apply its tag again, and disabling or
 * destroying it unsubscribes and removes the tag. The routine handle marks a pending tag and
 * isTagApplied_ one that is on.
 */
#include "ai/GraphUpdateSceneEntity.h"

#include "ai/GraphUpdater.h"
#include "ai/PathGraphUtility.h"
#include "core/scene/ComponentX.h"
#include "engine/path/GridGraph.h"
#include "engine/path/PathSystem.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Transform.h"
#include "shared/EntityManager.h"

using engine::Vector3;
using namespace Gravik;

namespace Gravik {

Vector3 GraphUpdateSceneEntity::AbsoluteScale() const {
    const Vector3 scale = transform().lossyScale();
    return {Size.x * scale.x, Size.y * scale.y, Size.z * scale.z};
}

Vector3 GraphUpdateSceneEntity::AbsoluteCenter() const {
    // Offset is added as it is; unlike Size it does not grow with the object's scale.
    return transform().position() + Vector3(Offset.x, Offset.y, 0);
}

engine::Bounds GraphUpdateSceneEntity::Bounds() const {
    return engine::Bounds(AbsoluteCenter(), AbsoluteScale());
}

const std::set<uint32_t>& GraphUpdateSceneEntity::getNodesIndices() {
    // A flag rather than an emptiness test, so that a box without nodes is not searched again.
    // Keeping the set also lets Unsubscribe reach the same nodes that Subscribe used, even after
    // the object has moved.
    if (!nodeIndicesFound_) {
        nodeIndicesFound_ = true;
        for (const engine::GridNode* node : PathGraphUtility::GetNodesInRegion(Bounds()))
            nodeIndices_.insert(node->index);
    }
    return nodeIndices_;
}

void GraphUpdateSceneEntity::Awake() {
    EntityManager::Register(this);
}

void GraphUpdateSceneEntity::Start() {
    started_ = true;
    TryTagNode();
}

void GraphUpdateSceneEntity::OnEnable() {
    // The first frame tags it; a later enabling does at once.
    if (started_) TryTagNode();
}

void GraphUpdateSceneEntity::OnDisable() {
    TryUntagNode();
}

void GraphUpdateSceneEntity::OnDestroy() {
    EntityManager::Unregister(this);
    // After a disabling has removed the tag, this second call finds nothing applied and changes
    // nothing on the graph.
    TryUntagNode();
}

void GraphUpdateSceneEntity::TryTagNode() {
    if (isTagApplied_ || isApplyingTag() || !engine::PathSystem::active()) return;
    const CallAction tag = [this](const CallArgs&) { TryTagNodeInternal(); };
    routine_ = Delay <= 0 ? ComponentX::DoNextFrame(this, tag) : ComponentX::DoIn(this, tag, Delay);
}

void GraphUpdateSceneEntity::TryTagNodeInternal() {
    // Cleared first: while the handle is set, TryUntagNode takes the tag for pending and would
    // only cancel it.
    routine_ = {};
    isTagApplied_ = true;
    OnBeforeApplyTag.Invoke();
    GraphUpdater::SetTag(Bounds(), AStarTag, false);
    // After its own update, so that its own notice pass does not reach it.
    Listen(true);
}

void GraphUpdateSceneEntity::OnTagUpdated(engine::GridNode*) {
    // Subscriptions come off before the tag is applied again and return at its end. The whole
    // routine repeats, so OnBeforeApplyTag is raised each time too.
    Listen(false);
    TryTagNodeInternal();
}

void GraphUpdateSceneEntity::Listen(bool listen) {
    auto& notices = GraphUpdater::TagUpdated();
    for (uint32_t index : getNodesIndices()) {
        if (listen)
            notices.Subscribe(index, this, &GraphUpdateSceneEntity::OnTagUpdated);
        else
            notices.Unsubscribe(index, this, &GraphUpdateSceneEntity::OnTagUpdated);
    }
}

void GraphUpdateSceneEntity::TryUntagNode() {
    if (!isTagApplied_ || isApplyingTag()) {
        TryCancelApplyingTag();
        return;
    }
    isTagApplied_ = false;
    // Must precede the removal, whose own notice would otherwise make this entity put its tag
    // back.
    Listen(false);
    if (engine::PathSystem::active()) GraphUpdater::UnsetTag(Bounds());
}

void GraphUpdateSceneEntity::TryCancelApplyingTag() {
    if (routine_) StopRoutine(routine_);
    routine_ = {};
}

}  // namespace Gravik

GRAVIK_REFLECT(GraphUpdateSceneEntity, "GraphUpdateSceneEntity") {
    type.Base<engine::Behaviour>()
        .Interface<IDestroyOnDie>()
        .Field("Size", &GraphUpdateSceneEntity::Size)
        .Field("Offset", &GraphUpdateSceneEntity::Offset)
        .Field("Delay", &GraphUpdateSceneEntity::Delay)
        .Field("AStarTag", &GraphUpdateSceneEntity::AStarTag);
}

GRAVIK_REFLECT(TagGraphModifier, "TagGraphModifier") {
    type.Base<engine::Behaviour>();
}
