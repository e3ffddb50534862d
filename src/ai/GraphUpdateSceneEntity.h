#pragma once
#include <cstdint>
#include <set>

#include "ai/AStarTag.h"
#include "core/objects/IDestroyOnDie.h"
#include "engine/base/Bounds.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"
#include "engine/scene/Routine.h"

namespace engine {
struct GridNode;
}

namespace Gravik {

// Tags the path-graph nodes of its box while it is enabled (a tower's footprint, a closed gate). Where
// boxes overlap the higher-priority tag shows; when another update touches one of its nodes the entity
// applies its tag again over its whole box, so a removal by one entity gives the others theirs back.
class GraphUpdateSceneEntity : public engine::Behaviour, public IDestroyOnDie {
public:
    // The box before the object's scale, and its centre relative to the object.
    engine::Vector3 Size{1, 1, 1};
    engine::Vector2 Offset{0, 0};
    // Seconds of game time before the tag goes on; 0 or less: at the end of the frame.
    float Delay = 0;
    Gravik::AStarTag AStarTag = Gravik::AStarTag::None;
    // Raised just before the tag goes on (towers standing in the box are recalled then).
    engine::Event<> OnBeforeApplyTag;

    engine::Vector3 AbsoluteScale() const;
    engine::Vector3 AbsoluteCenter() const;
    engine::Bounds Bounds() const;
    bool isTagApplied() const { return isTagApplied_; }
    bool isApplyingTag() const { return static_cast<bool>(routine_); }
    // The nodes of the box, found at first use and kept (not refreshed when the object moves).
    const std::set<uint32_t>& getNodesIndices();

    // Schedules the tagging unless it is on or pending, or the scene has no path-finding object.
    void TryTagNode();
    // Takes the tag off (a pending tagging is only cancelled).
    void TryUntagNode();
    void TryCancelApplyingTag();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void TryTagNodeInternal();
    void OnTagUpdated(engine::GridNode* node);
    void Listen(bool listen);

    std::set<uint32_t> nodeIndices_;
    bool nodeIndicesFound_ = false;
    engine::RoutineHandle routine_;
    bool isTagApplied_ = false;
    bool started_ = false;
};

// The base of components that tag graph nodes themselves; the plain one does nothing.
class TagGraphModifier : public engine::Behaviour {
public:
    virtual void ApplyTags() {}
};

}  // namespace Gravik
