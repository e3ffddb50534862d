#pragma once
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "core/collections/IntRange.h"
#include "engine/base/Enum.h"
#include "engine/base/Vector2.h"
#include "engine/reflect/CodecFwd.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

namespace Gravik {

// Hands out the targets of a multi-shot attack one by one. GetNextTarget fills the queue on its
// first use and takes the next target; an emptied queue stays empty until Reset.
class TargetProvider {
public:
    virtual ~TargetProvider() = default;

    // The targets for an origin; none in the base.
    virtual std::vector<engine::Transform*> GetTargets(engine::Vector2 origin);
    // The next queued target, or none; origin becomes the provider's position.
    virtual engine::Transform* GetNextTarget(engine::Vector2 origin);
    // Fills the queue anew around the origin of the last GetNextTarget (zero before the first).
    void Reset();
    // Fills the queue anew around the caller's position, which becomes the provider's.
    void Reset(engine::Vector2 origin);
    bool HasQueuedTargets() const { return targets && !targets->empty(); }
    engine::Vector2 position() const { return position_; }

protected:
    engine::Vector2 position_ = engine::Vector2::zero();
    std::optional<std::deque<engine::Handle<engine::Transform>>> targets;
};

// Always the hero (the object registered as "Hero"), or none without one; never runs out.
class TargetProvider_Hero : public TargetProvider {
public:
    engine::Transform* GetNextTarget(engine::Vector2 origin) override;
};

// The hero and the placed turrets within a distance band of the origin, as many as a roll of
// Amount, in random order.
class TargetProvider_HeroAndTurrets : public TargetProvider {
public:
    IntRange Amount;
    float CheckRadius = 0.0f;
    float MinDistance = 0.0f;
    float MaxDistance = 10.0f;

    std::vector<engine::Transform*> GetTargets(engine::Vector2 origin) override;
};

GRAVIK_ENUM(PatternMode, int32_t, (Sequential, 0), (Shuffle, 1), (Random, 2));

// The children of a pattern object (or of one of Container's child patterns, picked at random).
class TargetProvider_Pattern : public TargetProvider {
public:
    engine::Handle<engine::Transform> Container;
    bool ContainsMultiplePatterns = false;
    PatternMode Mode = PatternMode::Sequential;

    std::vector<engine::Transform*> GetTargets(engine::Vector2 origin) override;
};

}  // namespace Gravik

// A provider slot (the spread's) takes any of the kinds, named in the scene file.
template <>
inline constexpr bool engine::kHeldByBase<Gravik::TargetProvider> = true;
