/*
 * Carries out component, layer, tag and child chores on scene objects through static helpers that
 * hold no state. Copying a component goes through the type registry: source and copy are both
 * upcast to the requested type, then its reflected fields are read and written one by one. The
 * layer tests by mask, by names and by numbers all end in the same bit test. GetAllLayersRecursive
 * and the list form of SetAllLayersRecursive pair up by position, so the hierarchy must keep its
 * order between the two calls. Searches that take Names are forwarded to TransformX, which sets
 * their order and matching rules.
 */
#include "core/scene/SceneObjectX.h"

#include "core/scene/EntityLookup.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Instantiate.h"

using namespace engine;

namespace Gravik {

namespace {

// A pointer to the `type` part of a component, or nullptr when the component is not a `type`.
void* AsType(Component& component, const TypeInfo& type) {
    const TypeInfo* actual = TypeRegistry::OfObject(component);
    if (!actual || !actual->IsA(type)) return nullptr;
    // The cast to void* gives the address of the most derived object, which is where the upcast
    // from the actual type has to start; the Component part may lie at another address under
    // multiple inheritance.
    return actual->Upcast(dynamic_cast<void*>(&component), type);
}

int32_t MaskOfNames(const SceneObjectX::Names& names) {
    uint32_t mask = 0;
    for (const std::string& name : names) {
        int layer = LayerMask::NameToLayer(name);
        // Unknown names come back negative and must be skipped, since a negative shift is
        // undefined. Names on layers 3 and 5 give 8 | 32 = 40. The mask is built unsigned so that
        // bit 31 can be set too.
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int32_t>(mask);
}

// One matching tag is enough; an empty list matches nothing.
bool HasTag(const SceneObject& object, const SceneObjectX::Names& tags) {
    for (const std::string& tag : tags)
        if (object.CompareTag(tag)) return true;
    return false;
}

}  // namespace

Component* SceneObjectX::GetOrAddComponent(SceneObject& object, const TypeInfo& type) {
    if (Component* found = object.GetComponent(type)) return found;
    return object.AddComponent(type);
}

Component* SceneObjectX::CopyComponent(SceneObject& object, const Component& source, const TypeInfo& type) {
    // AsType takes a non-const component, but the source is only read: its pointer goes on as a
    // const void*.
    Component& from = const_cast<Component&>(source);
    void* fromPart = AsType(from, type);
    // The source is checked before anything is added, so a mismatch leaves the object without a
    // new component.
    if (!fromPart) {
        Log::Error(Format("CopyComponent: the source component is not a {0}", type.Name()), &object);
        return nullptr;
    }
    Component* copy = GetOrAddComponent(object, type);
    if (!copy) return nullptr;
    CopyPublicFields(&type, fromPart, AsType(*copy, type), object);
    return copy;
}

void SceneObjectX::CopyPublicFields(const TypeInfo* type, const void* from, void* to,
                                    const SceneObject& context) {
    if (!type) {
        Log::Error("CopyComponent: the component type is not registered, so no field was copied", &context);
        return;
    }
    // GetOrAddComponent can hand back the source itself when it already sits on this object; there
    // is nothing to copy then.
    if (!to || from == to) return;
    type->ForEachField([&](const FieldInfo& field) {
        if (field.isProperty || !field.isPublic || !field.CanRead() || !field.CanWrite()) return;
        // A field may belong to a base of the type, so both pointers are moved to the owner's part
        // before its accessors use them.
        field.set(type->Upcast(to, *field.owner), field.get(type->Upcast(from, *field.owner)));
    });
}

SceneObject& SceneObjectX::SetName(SceneObject& object, std::string name) {
    object.SetName(std::move(name));
    return object;
}

std::string SceneObjectX::WithoutTemplate(std::string name) {
    static const std::string word = "Template";
    // Each search resumes where the last match was cut out: "TemplateTowerTemplate" becomes
    // "TowerTemplate", then "Tower".
    for (size_t at = name.find(word); at != std::string::npos; at = name.find(word, at))
        name.erase(at, word.size());
    return name;
}

// Builds the path from the leaf upwards by putting each parent's name in front: "/Tower",
// "/Towers/Tower", "/Level/Towers/Tower".
std::string SceneObjectX::GetPath(const SceneObject& object) {
    std::string path = "/" + object.name();
    for (const Transform* t = object.transform().parent(); t; t = t->parent())
        path = "/" + t->sceneObject().name() + path;
    return path;
}

std::vector<int> SceneObjectX::GetAllLayersRecursive(const SceneObject& object) {
    std::vector<int> layers{object.layer()};
    for (const Transform* child : TransformX::GetChildrenRecursive(object.transform()))
        layers.push_back(child->sceneObject().layer());
    return layers;
}

void SceneObjectX::SetAllLayersRecursive(SceneObject& object, int layer) {
    object.SetLayer(layer);
    for (Transform* child : TransformX::GetChildrenRecursive(object.transform()))
        child->sceneObject().SetLayer(layer);
}

void SceneObjectX::SetAllLayersRecursive(SceneObject& object, const std::vector<int>& layers) {
    // Guards the read of layers[0] below.
    if (layers.empty()) return;
    object.SetLayer(layers[0]);
    std::vector<Transform*> descendants = TransformX::GetChildrenRecursive(object.transform());
    // Entry 0 was the object's own, so descendant i takes entry i + 1. A list of three sets the
    // first two descendants; surplus entries are ignored.
    for (size_t i = 0; i < descendants.size() && i + 1 < layers.size(); ++i)
        descendants[i]->sceneObject().SetLayer(layers[i + 1]);
}

void SceneObjectX::SetLayerRecursive(SceneObject& object, std::string_view layerName) {
    int layer = LayerMask::NameToLayer(layerName);
    if (layer < 0) {
        Log::Warning(Format("SetLayerRecursive: unknown layer name '{0}'", layerName), &object);
        return;
    }
    SetLayerRecursive(object, layer);
}

// Sets the object first, then recurses into each direct child, so the whole subtree ends on the
// layer without a list of descendants being built.
void SceneObjectX::SetLayerRecursive(SceneObject& object, int layer) {
    object.SetLayer(layer);
    Transform& transform = object.transform();
    for (int i = 0; i < transform.childCount(); ++i)
        SetLayerRecursive(transform.GetChild(i)->sceneObject(), layer);
}

bool SceneObjectX::IsInLayerMask(const SceneObject& object, LayerMask mask) {
    return IsInLayerMask(object, mask.value);
}

bool SceneObjectX::IsInLayerMask(const SceneObject& object, int32_t layerMask) {
    uint32_t bit = 1u << object.layer();
    // With mask 40, layer 5 leaves 32 and passes, while layer 4 leaves 0 and fails.
    return static_cast<int32_t>(static_cast<uint32_t>(layerMask) & bit) > 0;
}

bool SceneObjectX::IsInLayerMask(const SceneObject& object, const Names& layerNames) {
    return IsInLayerMask(object, MaskOfNames(layerNames));
}

// Turns the numbers into names and lets the names overload turn them back into a mask. An empty
// list ends as mask 0 and gives false.
bool SceneObjectX::HasLayer(const SceneObject& object, const std::vector<int>& layers) {
    Names names;
    for (int layer : layers) {
        std::string name = LayerMask::LayerToName(layer);
        if (!name.empty()) names.push_back(std::move(name));
    }
    return IsInLayerMask(object, names);
}

bool SceneObjectX::IsTagged(const SceneObject& object, const Names& tags) {
    return HasTag(object, tags);
}

bool SceneObjectX::IsEntityTagged(SceneObject& object, const Names& tags) {
    return HasTag(EntityLookup::Root(object), tags);
}

void SceneObjectX::ActivateChildren(Transform& transform) {
    TransformX::SetAllChildrenActive(transform, true);
}

void SceneObjectX::DeactivateChildren(Transform& transform) {
    TransformX::SetAllChildrenActive(transform, false);
}

bool SceneObjectX::SetChildActive(SceneObject& object, int index, bool active) {
    return TransformX::SetChildActive(object.transform(), index, active);
}

void SceneObjectX::SetAllChildrenActive(SceneObject& object, bool active) {
    TransformX::SetAllChildrenActive(object.transform(), active);
}

SceneObject* SceneObjectX::Clone(const SceneObject& object) {
    const Transform& t = object.transform();
    return Instantiate(object, t.position(), t.rotation(), t.parent());
}

Transform* SceneObjectX::FindChild(const SceneObject& object, std::string_view name) {
    return object.transform().Find(name);
}

Transform* SceneObjectX::FindRecursive(const SceneObject& object, const Names& names) {
    return TransformX::FindRecursive(object.transform(), names);
}
std::vector<Transform*> SceneObjectX::FindAllRecursive(const SceneObject& object, const Names& names) {
    return TransformX::FindAllRecursive(object.transform(), names);
}
std::vector<Transform*> SceneObjectX::FindAll(const SceneObject& object, const Names& names) {
    return TransformX::FindAll(object.transform(), names);
}
// This and FindLikeRecursive end in the same breadth-first search over all depths, whereas
// FindAllLike looks at direct children only.
Transform* SceneObjectX::FindLike(const SceneObject& object, const Names& names) {
    return TransformX::FindLike(object.transform(), names);
}
Transform* SceneObjectX::FindLikeRecursive(const SceneObject& object, const Names& names) {
    return TransformX::FindLikeRecursive(object.transform(), names);
}
std::vector<Transform*> SceneObjectX::FindAllLike(const SceneObject& object, const Names& names) {
    return TransformX::FindAllLike(object.transform(), names);
}
std::vector<Transform*> SceneObjectX::FindAllLikeRecursive(const SceneObject& object, const Names& names) {
    return TransformX::FindAllLikeRecursive(object.transform(), names);
}

SceneObject* SceneObjectX::FindOrCreateSceneObject(const std::string& name, Transform* parent) {
    if (!parent) {
        if (SceneObject* found = SceneObject::Find(name)) return found;
        return SceneObject::Create(name);
    }
    // The search starts at the parent's children, so the parent itself is never returned, and the
    // name must match in full.
    if (Transform* found = TransformX::FindRecursive(*parent, {name})) return &found->sceneObject();
    SceneObject* created = SceneObject::Create(name);
    created->transform().SetParent(parent, true);
    return created;
}

}  // namespace Gravik
