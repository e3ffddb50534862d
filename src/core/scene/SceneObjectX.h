#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/scene/TransformX.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Gravik {

// Chores on scene objects: get-or-add and copy components, hierarchy paths, layer walks and tests,
// tags, child activation, find-or-create by name.
struct SceneObjectX {
    using Names = TransformX::Names;

    // Components.
    template <typename T>
    static T* GetOrAddComponent(engine::SceneObject& object) {
        if (T* found = object.GetComponent<T>()) return found;
        return object.AddComponent<T>();
    }
    // By run-time type; nullptr (with a log line) when the type is not a component type.
    static engine::Component* GetOrAddComponent(engine::SceneObject& object, const engine::TypeInfo& type);
    template <typename T>
    static T* GetOrAddComponent(engine::SceneObject& object, const engine::TypeInfo& type) {
        return dynamic_cast<T*>(GetOrAddComponent(object, type));
    }

    // Gets or adds a T on the object, then sets each public field of T (inherited ones too) to the
    // source's value, shallowly; properties and non-public fields are not copied. Returns the copy.
    // T must be registered with the type registry (otherwise nothing is copied, with a log line).
    template <typename T>
    static T* CopyComponent(engine::SceneObject& object, const T& source) {
        const engine::TypeInfo* type = engine::TypeRegistry::Find<T>();
        T* copy = GetOrAddComponent<T>(object);
        if (copy) CopyPublicFields(type, &source, copy, object);
        return copy;
    }
    template <typename T>
    static T* CopyComponent(engine::SceneObject& object, const T& source, const engine::TypeInfo& type) {
        return dynamic_cast<T*>(CopyComponent(object, static_cast<const engine::Component&>(source), type));
    }
    // The public fields of `type`; nullptr (with a log line) when the source is not a `type`.
    static engine::Component* CopyComponent(engine::SceneObject& object, const engine::Component& source,
                                            const engine::TypeInfo& type);

    template <typename T>
    static void DestroyComponent(engine::SceneObject& object) {
        if (T* found = object.GetComponent<T>()) engine::Object::Destroy(found);
    }
    template <typename T>
    static void DestroyComponentImmediate(engine::SceneObject& object) {
        if (T* found = object.GetComponent<T>()) engine::Object::DestroyImmediate(found);
    }

    static engine::SceneObject& SetName(engine::SceneObject& object, std::string name);
    // "/Level/Towers/Tower": every name from the root down, each after a "/".
    static std::string GetPath(const engine::SceneObject& object);
    // A copy's name: its template's with every "Template" taken out.
    static std::string WithoutTemplate(std::string name);

    // Layers. The lists hold the object's own layer first, then its descendants' in depth-first
    // pre-order.
    static std::vector<int> GetAllLayersRecursive(const engine::SceneObject& object);
    static void SetAllLayersRecursive(engine::SceneObject& object, int layer);
    // Restores a list from GetAllLayersRecursive; objects beyond its end keep their layers.
    static void SetAllLayersRecursive(engine::SceneObject& object, const std::vector<int>& layers);
    // An unknown name changes nothing (with a log line).
    static void SetLayerRecursive(engine::SceneObject& object, std::string_view layerName);
    static void SetLayerRecursive(engine::SceneObject& object, int layer);
    // The mask ANDed with the layer's bit, read as a signed number, must be greater than 0: an
    // object on layer 31 is never inside a mask. Sensors rely on the test as it stands.
    static bool IsInLayerMask(const engine::SceneObject& object, engine::LayerMask mask);
    static bool IsInLayerMask(const engine::SceneObject& object, int32_t layerMask);
    // Names the layer table does not know add nothing to the mask.
    static bool IsInLayerMask(const engine::SceneObject& object, const Names& layerNames);
    // Whether the object's layer is one of the given ones, going through the layer names: a layer
    // without a name never matches.
    static bool HasLayer(const engine::SceneObject& object, const std::vector<int>& layers);

    // Tags.
    static bool IsTagged(const engine::SceneObject& object, const Names& tags);
    // The tag of the object's entity (the object itself when it belongs to none).
    static bool IsEntityTagged(engine::SceneObject& object, const Names& tags);

    // Children.
    static void ActivateChildren(engine::Transform& transform);
    static void DeactivateChildren(engine::Transform& transform);
    // False, changing nothing, when the index is not a child's.
    static bool SetChildActive(engine::SceneObject& object, int index, bool active);
    static void SetAllChildrenActive(engine::SceneObject& object, bool active);
    // A copy at the object's world position and rotation, under the same parent.
    static engine::SceneObject* Clone(const engine::SceneObject& object);
    // A child by name or by a path of names ("a/b").
    static engine::Transform* FindChild(const engine::SceneObject& object, std::string_view name);

    // The TransformX searches on the object's transform.
    static engine::Transform* FindRecursive(const engine::SceneObject& object, const Names& names);
    static std::vector<engine::Transform*> FindAllRecursive(const engine::SceneObject& object,
                                                            const Names& names);
    static std::vector<engine::Transform*> FindAll(const engine::SceneObject& object, const Names& names);
    static engine::Transform* FindLike(const engine::SceneObject& object, const Names& names);
    static engine::Transform* FindLikeRecursive(const engine::SceneObject& object, const Names& names);
    static std::vector<engine::Transform*> FindAllLike(const engine::SceneObject& object, const Names& names);
    static std::vector<engine::Transform*> FindAllLikeRecursive(const engine::SceneObject& object,
                                                                const Names& names);

    // Without a parent: the active object of that name in the loaded scenes, else a new root.
    // With one: the first descendant of that name (breadth-first), else a new child at the origin.
    static engine::SceneObject* FindOrCreateSceneObject(const std::string& name,
                                                        engine::Transform* parent = nullptr);
    template <typename T>
    static T* FindOrCreateSceneObject(const std::string& name, engine::Transform* parent = nullptr) {
        engine::SceneObject* object = FindOrCreateSceneObject(name, parent);
        return object ? object->GetComponent<T>() : nullptr;
    }

private:
    static void CopyPublicFields(const engine::TypeInfo* type, const void* from, void* to,
                                 const engine::SceneObject& context);
};

}  // namespace Gravik
