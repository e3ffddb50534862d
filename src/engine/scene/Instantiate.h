#pragma once
#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// Copies an object tree (a template or a live object) with its current field values, then wakes
// the copy as a created object. References inside the copied tree point at the copies; references
// to anything outside keep pointing at the same objects. The copy is named like the original.
//
// Without a parent the copy is a root of the active scene at the original's world placement.
// Under a parent it keeps the original's local placement, or with worldPositionStays its world
// placement.
SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr,
                         bool worldPositionStays = false);
// At a world position and rotation.
SceneObject* Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                         Transform* parent = nullptr);

// Makes `copy`, an earlier copy of `original` with the same objects and component types in the
// same places (a pooled object), hold what Instantiate(original, position, rotation, parent) would
// give it, without making or waking anything: every field, name, tag, layer, child placement and
// active and enabled state again, and the root placed under the parent (nullptr: a root of the
// scene it is in). The root's own active state is the caller's, and components the copy gained
// after the original's own are left as they are. false, with nothing changed, when the trees
// differ in shape.
bool Refill(const SceneObject& original, SceneObject& copy, const Vector3& position,
            const Quaternion& rotation, Transform* parent = nullptr);

namespace detail {
// The component of the copy that stands where `component` stands in the original.
Component* MatchingComponent(const Component& component, SceneObject* copy);
}  // namespace detail

// Copies the component's object and returns the copy's matching component.
template <typename T>
T* Instantiate(const T& component, Transform* parent = nullptr, bool worldPositionStays = false) {
    SceneObject* copy = Instantiate(component.sceneObject(), parent, worldPositionStays);
    return dynamic_cast<T*>(detail::MatchingComponent(component, copy));
}

template <typename T>
T* Instantiate(const T& component, const Vector3& position, const Quaternion& rotation,
               Transform* parent = nullptr) {
    SceneObject* copy = Instantiate(component.sceneObject(), position, rotation, parent);
    return dynamic_cast<T*>(detail::MatchingComponent(component, copy));
}

}  // namespace engine
