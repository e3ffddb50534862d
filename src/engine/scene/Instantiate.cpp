/*
 * Copies object trees and works out where the copy's root goes. Both Instantiate overloads hand
 * SceneSerializer::Copy a callback that places the root, while Refill rewrites an existing copy
 * and then places it through the same helper. PlaceInWorld turns a world placement into local
 * values against the parent.
 */
#include "engine/scene/Instantiate.h"

#include "engine/scene/SceneSerializer.h"

namespace engine {
namespace {

// A zero divisor gives 0 instead of infinity or NaN, so a parent flattened on one axis still
// leaves a finite local scale.
Vector3 DivideSafe(const Vector3& v, const Vector3& by) {
    auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {div(v.x, by.x), div(v.y, by.y), div(v.z, by.z)};
}

// Sets local values so that, once under `parent`, the root sits at this world placement.
void PlaceInWorld(Transform& t, Transform* parent, const Vector3& position, const Quaternion& rotation,
                  const Vector3& scale) {
    if (parent) {
        t.SetLocalPosition(parent->InverseTransformPoint(position));
        t.SetLocalRotation(Quaternion::Inverse(parent->rotation()) * rotation);
        t.SetLocalScale(DivideSafe(scale, parent->lossyScale()));
    } else {
        t.SetLocalPosition(position);
        t.SetLocalRotation(rotation);
        t.SetLocalScale(scale);
    }
}

}  // namespace

SceneObject* Instantiate(const SceneObject& original, Transform* parent, bool worldPositionStays) {
    const Transform& from = original.transform();
    // With a parent and no worldPositionStays the callback does nothing, and the copied local
    // values stand.
    const bool world = worldPositionStays || !parent;
    return SceneSerializer::Copy(
        original, parent,
        [&](SceneObject& copy) {
            if (world)
                PlaceInWorld(copy.transform(), parent, from.position(), from.rotation(), from.lossyScale());
        },
        SceneSerializer::CopySourceName(original));
}

SceneObject* Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                         Transform* parent) {
    const Vector3 scale = original.transform().localScale();
    return SceneSerializer::Copy(
        original, parent,
        [&](SceneObject& copy) {
            Transform& t = copy.transform();
            // PlaceInWorld divides by the parent's scale, so multiplying first keeps the local
            // scale: 2 under a parent of 3 goes in as 6 and comes out as 2. An axis where the
            // parent's scale is 0 ends as 0.
            PlaceInWorld(t, parent, position, rotation,
                         parent ? Vector3::Scale(scale, parent->lossyScale()) : scale);
        },
        SceneSerializer::CopySourceName(original));
}

bool Refill(const SceneObject& original, SceneObject& copy, const Vector3& position,
            const Quaternion& rotation, Transform* parent) {
    if (!SceneSerializer::Refill(original, copy)) return false;
    Transform& t = copy.transform();
    // What reparenting leaves in the local values does not matter, since PlaceInWorld sets all
    // three below.
    if (t.parent() != parent) t.SetParent(parent, false);
    const Vector3 scale = original.transform().localScale();
    PlaceInWorld(t, parent, position, rotation, parent ? Vector3::Scale(scale, parent->lossyScale()) : scale);
    return true;
}

namespace detail {

Component* MatchingComponent(const Component& component, SceneObject* copy) {
    if (!copy) return nullptr;
    const auto originals = component.sceneObject().Components();
    const auto copies = copy->Components();
    // Components pair up by index, so both lists must keep the same order; the shorter one bounds
    // the search.
    for (size_t i = 0; i < originals.size() && i < copies.size(); ++i)
        if (originals[i] == &component) return copies[i];
    return nullptr;
}

}  // namespace detail
}  // namespace engine
