#pragma once
#include <functional>
#include <vector>

#include "engine/scene/SceneObject.h"

namespace engine {

namespace detail {
// Visits the objects of the loaded scenes (then the persistent scene), each tree depth first,
// skipping objects whose destruction was requested, and inactive ones unless asked; stops when
// the visitor returns false.
void VisitLoadedObjects(bool includeInactive, const std::function<bool(SceneObject&)>& visit);
}  // namespace detail

// The first component of type T on a live object of the loaded scenes (templates never count).
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    detail::VisitLoadedObjects(includeInactive, [&](SceneObject& o) {
        found = o.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    detail::VisitLoadedObjects(includeInactive, [&](SceneObject& o) {
        for (T* t : o.GetComponents<T>()) out.push_back(t);
        return true;
    });
    return out;
}

}  // namespace engine
