#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/reflect/TypeInfo.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace detail {
// One address per component type: the key of GetComponent's remembered answers.
template <typename T>
inline constexpr char kComponentLookupKey = 0;

// A small number per concrete component type, given in the order the types are first met (the
// first component of a type added anywhere); a type registry like any other, so process-wide.
uint32_t ComponentTypeIndex(const std::type_info& type);

// Where a T lies in components of one concrete type: its offset from their Component base, or
// none. Constant per concrete type, so learnt once (by a dynamic_cast) and then read by every
// object: a table per T indexed by the concrete type's number, which grows only when a T is
// first asked of a component of a type not met before. The object model runs on one thread, as
// the World does.
struct CastSlot {
    std::ptrdiff_t offset = 0;
    uint8_t known = 0;  // 0: not learnt yet, 1: not a T, 2: a T at offset
};
template <typename T>
inline std::vector<CastSlot> castSlots;

template <typename T>
T* CastComponent(Component* c, uint32_t type) {
    std::vector<CastSlot>& slots = castSlots<T>;
    if (type >= slots.size()) [[unlikely]]
        slots.resize(type + 1);
    CastSlot& slot = slots[type];
    if (slot.known == 0) [[unlikely]] {
        T* t = dynamic_cast<T*>(c);
        slot = {t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0,
                static_cast<uint8_t>(t ? 2 : 1)};
    }
    return slot.known == 2 ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + slot.offset) : nullptr;
}

// The list of concrete component types an object holds, in order, as a small number: objects
// made alike share one, so where a T lies in them is learnt once for all of them. Numbers are
// given as lists are first met and kept for the process, like the type numbers.
uint32_t ComponentLayoutOf(const std::vector<uint32_t>& types);
// The layout with one more type at the end (the common change, answered without a search).
uint32_t ComponentLayoutWith(uint32_t layout, uint32_t type);

// Where a T lies in objects of one layout: the index of the first component that is a T and its
// offset, or none.
struct LayoutSlot {
    std::ptrdiff_t offset = 0;
    uint32_t index = 0;
    uint8_t known = 0;  // 0: not learnt yet, 1: no T, 2: a T at index and offset
};
template <typename T>
inline std::vector<LayoutSlot> layoutSlots;

template <typename T>
[[gnu::noinline]] const LayoutSlot& LearnLayout(uint32_t layout,
                                                const std::vector<std::unique_ptr<Component>>& components,
                                                const std::vector<uint32_t>& types) {
    std::vector<LayoutSlot>& slots = layoutSlots<T>;
    if (layout >= slots.size()) slots.resize(layout + 1);
    LayoutSlot found{0, 0, 1};
    for (size_t i = 0, n = components.size(); i < n; ++i) {
        Component* c = components[i].get();
        if (T* t = CastComponent<T>(c, types[i])) {
            found = {reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c), static_cast<uint32_t>(i), 2};
            break;
        }
    }
    slots[layout] = found;
    return slots[layout];
}
}  // namespace detail

class Scene;

// An object in a scene (or in the template store): a name, tag, layer, active flag, a Transform
// as its first component and further components in order. Created through Create, Instantiate
// or a scene load; owned by its scene (roots) or its parent.
class SceneObject : public Object {
public:
    ~SceneObject() override;

    // A new active object under `parent`, or a root of the active scene.
    static SceneObject* Create(std::string name, Transform* parent = nullptr);
    // The first active object with this name in the loaded scenes (roots in order, each tree
    // depth first), or nullptr.
    static SceneObject* Find(std::string_view name);
    // Moves the object's root into the persistent scene, which survives scene changes.
    static void DontDestroyOnLoad(SceneObject* object);

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    // Layers are 0 to 31; anything else is refused with a log line.
    void SetLayer(int layer);

    void SetActive(bool active);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }

    Transform& transform() const { return *transform_; }
    // The loaded scene holding the object; nullptr for templates.
    Scene* scene() const;
    bool IsTemplate() const;

    // Adds a component; on an active object its Awake and OnEnable run inside this call.
    // A second Transform is refused (nullptr); a RectTransform replaces a plain Transform.
    template <typename T>
    T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
        return static_cast<T*>(Attach(std::make_unique<T>()));
    }
    // By run-time type; nullptr (with a log line) when the type is not a creatable component.
    Component* AddComponent(const TypeInfo& type);

    // Answered from what is known of the object's layout (see detail::ComponentLayoutOf), learnt
    // once per layout, and the object's own copy of its first component pointers, so a fresh
    // object answers from its own memory without a scan, a dynamic_cast or an allocation.
    template <typename T>
    T* GetComponent() const {
        using U = std::remove_cv_t<T>;
        const std::vector<detail::LayoutSlot>& slots = detail::layoutSlots<U>;
        const detail::LayoutSlot& slot = layout_ < slots.size() && slots[layout_].known != 0
                                             ? slots[layout_]
                                             : detail::LearnLayout<U>(layout_, components_, types_);
        if (slot.known != 2) return nullptr;
        Component* c = slot.index < kFirstParts ? firstParts_[slot.index] : components_[slot.index].get();
        return reinterpret_cast<U*>(reinterpret_cast<char*>(c) + slot.offset);
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        CollectOwn(out);
        return out;
    }
    // Self first, then the descendants depth first; inactive objects only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (size_t i = 0, n = ChildCount(); i < n; ++i)
            if (T* t = ChildObject(i).GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // Self first, then the ancestors upwards.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const SceneObject* o = this; o; o = o->ParentObject()) {
            if (!includeInactive && !o->activeInHierarchy_) continue;
            if (T* c = o->GetComponent<T>()) return c;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const SceneObject* o = this; o; o = o->ParentObject())
            if (includeInactive || o->activeInHierarchy_) o->CollectOwn(out);
        return out;
    }
    // By run-time type or interface, through the registry (unregistered types never match).
    Component* GetComponent(const TypeInfo& type) const;
    std::vector<Component*> GetComponents(const TypeInfo& type) const;
    std::vector<Component*> Components() const;
    // Changes with every change to the component list and is never shared by two lists, so a
    // caller may keep what it derived from the list until this changes.
    uint64_t componentsRevision() const { return componentsRevision_; }

protected:
    void OnDestroyRequested() override;
    void Free() override;

private:
    friend class Component;
    friend class Transform;
    friend class World;
    friend class Behaviour;
    friend class SceneSerializer;

    SceneObject(std::string name, Scene& scene);

    Component* Attach(std::unique_ptr<Component> component);
    Component* ReplaceTransform(std::unique_ptr<Component> component);
    // Attach for a copy being made in the template store, where nothing wakes: the component is
    // known not to be a transform, and the caller calls ComponentsChanged once all are on.
    Component* AppendToTemplate(std::unique_ptr<Component> component);
    void Detach(Component& component);

    // Brings activeInHierarchy up to date for this object and its subtree, running the
    // callbacks of what changed. Callbacks may change the hierarchy under it.
    void RefreshActive();
    bool ShouldBeActive() const;
    void SetSceneRecursive(Scene& scene);
    void RemoveFromParentOrScene();
    void RunDestroyCallbacks();

    // Hierarchy steps for the lookups above (this header cannot rely on Transform being complete).
    size_t ChildCount() const;
    SceneObject& ChildObject(size_t index) const;
    const SceneObject* ParentObject() const;

    template <typename T>
    void CollectOwn(std::vector<T*>& out) const {
        for (size_t i = 0, n = components_.size(); i < n; ++i)
            if (T* t = detail::CastComponent<std::remove_cv_t<T>>(components_[i].get(), types_[i]))
                out.push_back(t);
    }
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        CollectOwn(out);
        for (size_t i = 0, n = ChildCount(); i < n; ++i)
            ChildObject(i).CollectInChildren(out, includeInactive);
    }

    // The layout of types_ (detail::ComponentLayoutOf), kept with it, and the first components
    // again beside it, so that a lookup reads one place of the object (a fresh object's list is
    // elsewhere in memory, cold). Brought up to date by ComponentsChanged.
    uint32_t layout_ = 0;
    static constexpr uint32_t kFirstParts = 8;
    std::array<Component*, kFirstParts> firstParts_{};
    std::vector<std::unique_ptr<Component>> components_;
    // The number of each component's concrete type (detail::ComponentTypeIndex), beside it: a
    // layout is learnt from this list, not the components.
    std::vector<uint32_t> types_;
    uint64_t componentsRevision_;
    void ComponentsChanged();
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
};

template <typename T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <typename T>
std::vector<T*> Component::GetComponents() const {
    return owner_->GetComponents<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner_->GetComponentsInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return owner_->GetComponentInParent<T>(includeInactive);
}
template <typename T>
std::vector<T*> Component::GetComponentsInParent(bool includeInactive) const {
    return owner_->GetComponentsInParent<T>(includeInactive);
}

}  // namespace engine
