#pragma once
#include <cstdint>

#include "engine/base/Bounds.h"
#include "engine/path/GridGraph.h"

namespace engine {

// A change to the nodes inside some bounds, queued on the PathSystem and applied, in the order
// queued, before the next search. Apply is called once for each node in the bounds (after the
// physics re-check, when asked); subclasses override it for their own rules.
class GraphUpdateObject {
public:
    GraphUpdateObject() = default;
    explicit GraphUpdateObject(const Bounds& bounds) : bounds(bounds) {}
    virtual ~GraphUpdateObject() = default;

    Bounds bounds;
    // Re-run the scan's walkability test for the nodes first.
    bool updatePhysics = false;
    bool modifyWalkability = false;
    bool setWalkability = false;
    bool modifyTag = false;
    uint32_t setTag = 0;
    // Added to each node's penalty (clamped at zero).
    int32_t addPenalty = 0;

    virtual void Apply(GridNode& node);

    // Whether walkability may change, so links must be recomputed afterwards.
    bool ChangesLinks() const { return updatePhysics || modifyWalkability; }
};

}  // namespace engine
