/*
 * Picks one of four offsets by comparing the animator's facing with the axis directions. The
 * component is registered under ILineOfSightOffset, so sight code can ask for the offset without
 * knowing this class.
 */
#include "ai/CharacterLineOfSightOffset.h"

#include "combat/EntityAnimator.h"
#include "engine/reflect/Reflect.h"
#include "shared/EntityManager.h"

using namespace engine;

namespace Gravik {

namespace {

// Compares squared lengths, so the tolerance is a distance of 0.00001. A facing of (0.000001, 1)
// still counts as up, while (0.7, 0.7) is 0.58 away in squares and does not.
bool Same(Vector2 a, Vector2 b) {
    return (a - b).sqrMagnitude() < 1e-10f;
}

Vector3 Flat(Vector2 v) {
    return {v.x, v.y, 0.0f};
}

}  // namespace

// The animator is looked up on each call, and without one the offset is zero.
Vector3 CharacterLineOfSightOffset::Offset() const {
    const EntityAnimator* animator = EntityManager::Get<EntityAnimator>(*this);
    if (!animator) return Vector3::zero();
    const Vector2 facing = animator->GetFacing();
    if (Same(facing, Vector2::up())) return Flat(OffsetUp);
    if (Same(facing, Vector2::down())) return Flat(OffsetDown);
    if (Same(facing, Vector2::left())) return Flat(OffsetLeft);
    if (Same(facing, Vector2::right())) return Flat(OffsetRight);
    return Vector3::zero();
}

void CharacterLineOfSightOffset::Awake() {
    EntityManager::Register<ILineOfSightOffset>(this);
}

void CharacterLineOfSightOffset::OnDestroy() {
    // Must name the same interface as Awake, since that is the type it was registered under.
    EntityManager::Unregister<ILineOfSightOffset>(this);
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT_INTERFACE(ILineOfSightOffset, "ILineOfSightOffset");

GRAVIK_REFLECT(CharacterLineOfSightOffset, "CharacterLineOfSightOffset") {
    type.Base<engine::Behaviour>()
        .Interface<ILineOfSightOffset>()
        .Field("OffsetUp", &CharacterLineOfSightOffset::OffsetUp)
        .Field("OffsetDown", &CharacterLineOfSightOffset::OffsetDown)
        .Field("OffsetLeft", &CharacterLineOfSightOffset::OffsetLeft)
        .Field("OffsetRight", &CharacterLineOfSightOffset::OffsetRight);
}
