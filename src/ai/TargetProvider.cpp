/*
 * Feeds an attack its targets one by one from a queue of handles. GetNextTarget records the
 * origin, has the queue filled when none exists yet, and pops entries until one still resolves;
 * both Reset forms rebuild the queue through the virtual GetTargets, which the turret and pattern
 * kinds override. The hero kind skips the queue and looks its target up on each call.
 */
#include "ai/TargetProvider.h"

#include "core/collections/CollectionX.h"
#include "core/scene/ComponentX.h"
#include "engine/base/Random.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "world/PositionUtility.h"

namespace Gravik {

std::vector<engine::Transform*> TargetProvider::GetTargets(engine::Vector2 /*origin*/) {
    return {};
}

engine::Transform* TargetProvider::GetNextTarget(engine::Vector2 origin) {
    position_ = origin;
    // Tests for a queue that was never built, not for an empty one, so a used-up queue ends the
    // sequence instead of starting it over.
    if (!targets) Reset();
    while (!targets->empty()) {
        engine::Transform* next = targets->front().get();
        targets->pop_front();
        // An entry whose handle gives null is dropped: a queue of null, A, B returns A and leaves
        // B.
        if (next) return next;
    }
    return nullptr;
}

void TargetProvider::Reset() {
    targets.emplace();
    for (engine::Transform* t : GetTargets(position_)) targets->emplace_back(t);
}

void TargetProvider::Reset(engine::Vector2 origin) {
    position_ = origin;
    Reset();
}

// Since the queue is never touched here, HasQueuedTargets says nothing about whether this kind has
// a target.
engine::Transform* TargetProvider_Hero::GetNextTarget(engine::Vector2 origin) {
    position_ = origin;
    engine::SceneObject* hero = ComponentX::GetByName(nullptr, "Hero");
    return hero ? &hero->transform() : nullptr;
}

std::vector<engine::Transform*> TargetProvider_HeroAndTurrets::GetTargets(engine::Vector2 origin) {
    // The upper bound is exclusive, hence the + 1: an Amount of 2 to 4 calls Range(2, 5) and gives
    // 2, 3 or 4.
    const int amount = engine::Random::Range(Amount.Min, Amount.Max + 1);
    return CollectionX::Shuffle(PositionUtility::GetNearbyHeroAndTurretTransforms(
        engine::Vector3(origin.x, origin.y, 0.0f), amount, MinDistance, MaxDistance));
}

std::vector<engine::Transform*> TargetProvider_Pattern::GetTargets(engine::Vector2 /*origin*/) {
    engine::Transform* pattern = Container.get();
    // The pick is made anew at each fill. A container without children stays the pattern itself
    // and yields an empty list.
    if (pattern && ContainsMultiplePatterns && pattern->childCount() > 0)
        pattern = pattern->GetChild(engine::Random::Range(0, pattern->childCount()));
    std::vector<engine::Transform*> out;
    if (!pattern) return out;
    for (int i = 0; i < pattern->childCount(); ++i) out.push_back(pattern->GetChild(i));
    // The coin is tossed only in Random mode and once per fill, so one queue is either wholly in
    // child order or wholly shuffled.
    const bool shuffle =
        Mode == PatternMode::Shuffle || (Mode == PatternMode::Random && engine::Random::Range(0, 2) == 1);
    return shuffle ? CollectionX::Shuffle(out) : out;
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(PatternMode, "PatternMode") {
    type.Values();
}

// The queue and the last origin are the provider's working state, not its settings.
GRAVIK_REFLECT(TargetProvider, "TargetProvider") {}

GRAVIK_REFLECT(TargetProvider_Hero, "TargetProvider_Hero") {
    type.Base<TargetProvider>();
}

GRAVIK_REFLECT(TargetProvider_HeroAndTurrets, "TargetProvider_HeroAndTurrets") {
    type.Base<TargetProvider>()
        .Field("Amount", &TargetProvider_HeroAndTurrets::Amount)
        .Field("CheckRadius", &TargetProvider_HeroAndTurrets::CheckRadius)
        .Field("MinDistance", &TargetProvider_HeroAndTurrets::MinDistance)
        .Field("MaxDistance", &TargetProvider_HeroAndTurrets::MaxDistance);
}

GRAVIK_REFLECT(TargetProvider_Pattern, "TargetProvider_Pattern") {
    type.Base<TargetProvider>()
        .Field("Container", &TargetProvider_Pattern::Container)
        .Field("ContainsMultiplePatterns", &TargetProvider_Pattern::ContainsMultiplePatterns)
        .Field("Mode", &TargetProvider_Pattern::Mode);
}
