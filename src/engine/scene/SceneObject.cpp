/*
 * Builds and takes apart scene objects: their place in the tree, their components, their active
 * state and their end. Activity flows downward: RefreshActive compares ShouldBeActive with the
 * stored activeInHierarchy_, runs the behaviours' callbacks on a difference and goes on to the
 * children. Destruction has two stages, OnDestroyRequested to pass the request down the tree and
 * Free to run the last callbacks and delete. Since callbacks may change the very lists being
 * walked, those walks go over handles taken beforehand.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <array>
#include <map>
#include <unordered_map>
#include <utility>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FindObjects.h"
#include "engine/scene/LayerChanges.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

uint64_t layerChanges = 0;

// Handles to a list, taken before callbacks that may change it. Waking or freeing a tree takes
// two per object, so the usual handful stays on the stack.
template <typename T>
class HandlesOf {
public:
    explicit HandlesOf(const std::vector<T*>& list) : size_(list.size()) {
        Handle<T>* out = Storage();
        for (size_t i = 0; i < size_; ++i) out[i] = Handle<T>(list[i]);
    }
    explicit HandlesOf(const std::vector<std::unique_ptr<T>>& list) : size_(list.size()) {
        Handle<T>* out = Storage();
        for (size_t i = 0; i < size_; ++i) out[i] = Handle<T>(list[i].get());
    }
    HandlesOf(const HandlesOf&) = delete;
    HandlesOf& operator=(const HandlesOf&) = delete;

    const Handle<T>* begin() const { return size_ <= kInline ? inline_.data() : heap_.data(); }
    const Handle<T>* end() const { return begin() + size_; }

private:
    static constexpr size_t kInline = 8;
    Handle<T>* Storage() {
        if (size_ <= kInline) return inline_.data();
        heap_.resize(size_);
        return heap_.data();
    }

    std::array<Handle<T>, kInline> inline_{};
    std::vector<Handle<T>> heap_;
    size_t size_;
};

uint64_t NextComponentsRevision() {
    static uint64_t next = 0;
    return ++next;
}

}  // namespace

namespace detail {

uint32_t ComponentTypeIndex(const std::type_info& type) {
    // Keyed by address: a type met under two addresses only gets two numbers, each learning the
    // same answers.
    static std::unordered_map<const std::type_info*, uint32_t> indices;
    // A new type gets the current count as its number (0, then 1, then 2); for a known one emplace
    // changes nothing and returns the stored entry.
    return indices.emplace(&type, static_cast<uint32_t>(indices.size())).first->second;
}

namespace {

// Gives each distinct list of component types a number. Order counts, so two objects share a
// layout when they hold the same types in the same order.
struct Layouts {
    std::map<std::vector<uint32_t>, uint32_t> numbers;
    // Per layout: the layouts one more type makes of it, as (type, layout).
    std::vector<std::vector<std::pair<uint32_t, uint32_t>>> with;
    // The lists by layout number; they point at the map's keys, which stay put as a std::map
    // grows.
    std::vector<const std::vector<uint32_t>*> types;
};

Layouts& GetLayouts() {
    static Layouts layouts;
    return layouts;
}

}  // namespace

uint32_t ComponentLayoutOf(const std::vector<uint32_t>& types) {
    Layouts& l = GetLayouts();
    const auto [it, added] = l.numbers.emplace(types, static_cast<uint32_t>(l.types.size()));
    if (added) {
        l.types.push_back(&it->first);
        l.with.emplace_back();
    }
    return it->second;
}

// Finds the layout after appending one type. The first time it builds the longer list and looks it
// up; the step is then remembered, so adding type 3 to the layout of {0} again is a short scan
// with no list built.
uint32_t ComponentLayoutWith(uint32_t layout, uint32_t type) {
    Layouts& l = GetLayouts();
    for (const auto& [t, next] : l.with[layout])
        if (t == type) return next;
    std::vector<uint32_t> types = *l.types[layout];
    types.push_back(type);
    const uint32_t next = ComponentLayoutOf(types);
    // Indexed afresh, as ComponentLayoutOf may have grown the outer vector and moved the inner
    // ones.
    l.with[layout].emplace_back(type, next);
    return next;
}

}  // namespace detail

SceneObject::SceneObject(std::string name, Scene& scene) : Object(std::move(name)), scene_(&scene) {
    auto transform = std::make_unique<Transform>();
    transform_ = transform.get();
    transform_->owner_ = this;
    // The transform goes in first and keeps the front place; Detach, ReplaceTransform and the
    // destructor rely on that.
    components_.push_back(std::move(transform));
    types_.push_back(detail::ComponentTypeIndex(typeid(Transform)));
    layout_ = detail::ComponentLayoutOf(types_);
    ComponentsChanged();
}

// Follows an edit of components_: refills the shortcut to the first components, with nullptr past
// the end, and takes a new revision, so an answer remembered under the old one can be told as
// stale.
void SceneObject::ComponentsChanged() {
    for (uint32_t i = 0; i < kFirstParts; ++i)
        firstParts_[i] = i < components_.size() ? components_[i].get() : nullptr;
    componentsRevision_ = NextComponentsRevision();
}

SceneObject::~SceneObject() {
    // Leaves its parent's or scene's list first. The loop over the children below needs this: each
    // deleted child removes itself here, which is what empties children_.
    RemoveFromParentOrScene();
    while (!transform_->children_.empty()) delete &transform_->children_.back()->sceneObject();
    // The transform goes last: the other components may still look at it while they go.
    while (components_.size() > 1) {
        components_.pop_back();
        types_.pop_back();
        layout_ = detail::ComponentLayoutOf(types_);
        ComponentsChanged();
    }
    components_.clear();
    types_.clear();
    layout_ = detail::ComponentLayoutOf(types_);
    ComponentsChanged();
}

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
    World* world = World::Require("SCENE: SceneObject::Create needs a World");
    if (!world) return nullptr;
    Scene& scene = parent ? *parent->sceneObject().scene_ : world->activeScene();
    auto* object = new SceneObject(std::move(name), scene);
    if (parent && !parent->sceneObject().IsDestroyed()) {
        object->transform_->parent_ = parent;
        parent->children_.push_back(object->transform_);
    } else {
        if (parent) {
            Log::Error(Format("'{0}' is created as a root: its parent '{1}' is being destroyed",
                              object->name(), parent->sceneObject().name()));
        }
        object->scene_ = &world->activeScene();
        object->scene_->roots_.push_back(object->transform_);
    }
    object->RefreshActive();
    return object;
}

SceneObject* SceneObject::Find(std::string_view name) {
    SceneObject* found = nullptr;
    detail::VisitLoadedObjects(false, [&](SceneObject& o) {
        if (o.name() == name) found = &o;
        // Returning false ends the walk, so the first match in search order wins; inactive objects
        // are not visited.
        return found == nullptr;
    });
    return found;
}

void SceneObject::DontDestroyOnLoad(SceneObject* object) {
    World* world = World::Current();
    if (!object || !world) return;
    if (object->IsTemplate()) {
        Log::Error(Format("DontDestroyOnLoad: '{0}' is a template, not a scene object", object->name()),
                   object);
        return;
    }
    // The whole tree moves: for a child, it is the topmost ancestor that goes to the persistent
    // scene.
    SceneObject& root = object->transform_->root().sceneObject();
    Scene& persistent = world->persistentScene();
    if (root.scene_ == &persistent) return;
    root.RemoveFromParentOrScene();
    persistent.roots_.push_back(root.transform_);
    root.SetSceneRecursive(persistent);
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error(Format("'{0}': layer {1} is out of range 0 to 31", name(), layer), this);
        return;
    }
    if (layer_ != layer) ++layerChanges;
    layer_ = layer;
}

uint64_t LayerChangeCount() {
    return layerChanges;
}

// Sets the object's own switch; under an inactive parent the result stays inactive and no callback
// runs.
void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

Scene* SceneObject::scene() const {
    return scene_ && !scene_->IsTemplateStore() ? scene_ : nullptr;
}

bool SceneObject::IsTemplate() const {
    return scene_ && scene_->IsTemplateStore();
}

bool SceneObject::ShouldBeActive() const {
    if (!activeSelf_) return false;
    // Reads the parent's stored state, so a parent must be settled before its children; the
    // scene's flags count for roots alone.
    if (const Transform* parent = transform_->parent_) return parent->sceneObject().activeInHierarchy_;
    return scene_ && scene_->loaded_ && !scene_->suspended_ && !scene_->IsTemplateStore();
}

void SceneObject::RefreshActive() {
    const bool now = ShouldBeActive();
    // Stops the descent too: a child switched off by itself is already inactive when its parent
    // goes off, so its subtree is left alone.
    if (now == activeInHierarchy_) return;
    // Stored before the callbacks, so they see the new state and a reversal by one of them shows
    // up in the checks below.
    activeInHierarchy_ = now;
    if (!IsDestroyed()) {
        World* world = World::Current();
        for (const auto& handle : HandlesOf(components_)) {
            if (activeInHierarchy_ != now) break;  // a callback turned this object back
            Component* c = handle.get();
            Behaviour* b = c ? c->AsBehaviour() : nullptr;
            if (!b) continue;
            if (now) {
                b->RunAwake();
                if (activeInHierarchy_) b->RunEnable();
            } else {
                b->RunDisable();
                // Routines end with deactivation and do not go on when the object is active again.
                if (world) world->routines().StopAll(*b);
            }
        }
    }
    // A callback that flipped this object again has already brought the subtree up to date.
    if (activeInHierarchy_ != now) return;
    for (const auto& child : HandlesOf(transform_->children_))
        if (Transform* t = child.get()) t->sceneObject().RefreshActive();
}

void SceneObject::SetSceneRecursive(Scene& scene) {
    scene_ = &scene;
    for (Transform* child : transform_->children_) child->sceneObject().SetSceneRecursive(scene);
}

// Erases from the sibling list and keeps the order of the rest. scene_ is left as it was, so a
// caller that keeps the object must put it in a new list.
void SceneObject::RemoveFromParentOrScene() {
    Transform* parent = transform_->parent_;
    std::vector<Transform*>* siblings = parent ? &parent->children_ : scene_ ? &scene_->roots_ : nullptr;
    if (siblings) {
        auto it = std::find(siblings->begin(), siblings->end(), transform_);
        if (it != siblings->end()) siblings->erase(it);
    }
    transform_->parent_ = nullptr;
}

// Takes ownership: on a refusal the component is freed here and nullptr returned.
Component* SceneObject::Attach(std::unique_ptr<Component> component) {
    if (IsDestroyed()) {
        Log::Error(Format("Can't add a component to '{0}': it is being destroyed", name()), this);
        return nullptr;
    }
    if (auto* t = dynamic_cast<Transform*>(component.get())) {
        // A plain Transform can be exchanged for a RectTransform, but not the other way round, and
        // a second one of the same kind is refused.
        if (dynamic_cast<RectTransform*>(t) && !dynamic_cast<RectTransform*>(transform_))
            return ReplaceTransform(std::move(component));
        Log::Error(Format("'{0}' already has a Transform", name()), this);
        return nullptr;
    }
    Component* raw = component.get();
    raw->owner_ = this;
    types_.push_back(detail::ComponentTypeIndex(typeid(*raw)));
    layout_ = detail::ComponentLayoutWith(layout_, types_.back());
    components_.push_back(std::move(component));
    ComponentsChanged();
    // On an inactive object both callbacks wait until RefreshActive turns it on. The state is read
    // again below because RunAwake may switch the object off.
    if (activeInHierarchy_) {
        if (Behaviour* b = raw->AsBehaviour()) {
            b->RunAwake();
            if (activeInHierarchy_) b->RunEnable();
        }
    }
    return raw;
}

Component* SceneObject::AppendToTemplate(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    if (!raw) return nullptr;
    raw->owner_ = this;
    types_.push_back(detail::ComponentTypeIndex(typeid(*raw)));
    layout_ = detail::ComponentLayoutWith(layout_, types_.back());
    components_.push_back(std::move(component));
    return raw;
}

Component* SceneObject::ReplaceTransform(std::unique_ptr<Component> component) {
    auto* replacement = static_cast<Transform*>(component.get());
    replacement->owner_ = this;
    replacement->TakeOver(*transform_);
    transform_ = replacement;
    // The old transform goes once the list is whole again, in case it looks at the object.
    std::unique_ptr<Component> old = std::exchange(components_.front(), std::move(component));
    types_.front() = detail::ComponentTypeIndex(typeid(*replacement));
    layout_ = detail::ComponentLayoutOf(types_);
    ComponentsChanged();
    old.reset();
    return replacement;
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
    if (!type.IsA<Component>() || !type.CanCreate()) {
        Log::Error(Format("'{0}': {1} is not a component type that can be added", name(), type.Name()), this);
        return nullptr;
    }
    return Attach(type.Create<Component>());
}

// Removes and frees one component; the transform at the front, and a component of another object,
// are left alone.
void SceneObject::Detach(Component& component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](const auto& c) { return c.get() == &component; });
    if (it != components_.end() && it != components_.begin()) {
        // The component goes once the list is whole again, in case it looks at the object.
        std::unique_ptr<Component> gone = std::move(*it);
        // The index is worked out while the iterator is still good, before the erase from
        // components_. A component at index 2 takes types_[2] with it.
        types_.erase(types_.begin() + (it - components_.begin()));
        layout_ = detail::ComponentLayoutOf(types_);
        components_.erase(it);
        ComponentsChanged();
        gone.reset();
    }
}

Component* SceneObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_) {
        // The runtime type decides, so a request for a base type finds a derived component; the
        // first in list order wins, and unregistered types are passed over.
        const TypeInfo* info = TypeRegistry::OfObject(*c);
        if (info && info->IsA(type)) return c.get();
    }
    return nullptr;
}

std::vector<Component*> SceneObject::GetComponents(const TypeInfo& type) const {
    std::vector<Component*> out;
    for (const auto& c : components_) {
        const TypeInfo* info = TypeRegistry::OfObject(*c);
        if (info && info->IsA(type)) out.push_back(c.get());
    }
    return out;
}

std::vector<Component*> SceneObject::Components() const {
    std::vector<Component*> out;
    out.reserve(components_.size());
    for (const auto& c : components_) out.push_back(c.get());
    return out;
}

size_t SceneObject::ChildCount() const {
    return transform_->children_.size();
}
SceneObject& SceneObject::ChildObject(size_t index) const {
    // No range check: index must be below ChildCount().
    return transform_->children_[index]->sceneObject();
}
const SceneObject* SceneObject::ParentObject() const {
    return transform_->parent_ ? &transform_->parent_->sceneObject() : nullptr;
}

void SceneObject::OnDestroyRequested() {
    for (const auto& c : components_) Request(c.get());
    for (Transform* child : transform_->children_) Request(&child->sceneObject());
}

void SceneObject::RunDestroyCallbacks() {
    // One set of handles serves both passes: the behaviours are all disabled before the first
    // RunDestroy, and a component freed by a callback in between is skipped.
    auto components = HandlesOf(components_);
    for (const auto& h : components)
        if (Component* c = h.get())
            if (Behaviour* b = c->AsBehaviour()) b->RunDisable();
    for (const auto& h : components)
        if (Component* c = h.get())
            if (Behaviour* b = c->AsBehaviour()) b->RunDestroy();
}

void SceneObject::Free() {
    // Children first; a callback may add children to a dying object, so repeat until none are left.
    for (int round = 0; round < 8 && !transform_->children_.empty(); ++round) {
        for (const auto& child : HandlesOf(transform_->children_)) {
            if (Transform* t = child.get()) {
                SceneObject& o = t->sceneObject();
                // A child added after the parent's own request may not have had one yet.
                Request(&o);
                FreeObject(&o);
            }
        }
    }
    RunDestroyCallbacks();
    delete this;
}

namespace detail {

namespace {
// Returns false to stop the whole search, not just this branch. A skipped object returns true, so
// its siblings are still visited, and takes its subtree with it.
bool VisitTree(Transform& t, bool includeInactive, const std::function<bool(SceneObject&)>& visit) {
    SceneObject& o = t.sceneObject();
    if (o.IsDestroyed() || (!includeInactive && !o.activeInHierarchy())) return true;
    if (!visit(o)) return false;
    for (int i = 0; i < t.childCount(); ++i)
        if (!VisitTree(*t.GetChild(i), includeInactive, visit)) return false;
    return true;
}
}  // namespace

void VisitLoadedObjects(bool includeInactive, const std::function<bool(SceneObject&)>& visit) {
    World* world = World::Current();
    if (!world) return;
    for (Scene* scene : world->SearchOrder())
        for (SceneObject* root : scene->GetRootObjects())
            if (!VisitTree(root->transform(), includeInactive, visit)) return;
}

Object* TransformOf(Object* object) {
    auto* sceneObject = dynamic_cast<SceneObject*>(object);
    return sceneObject ? &sceneObject->transform() : nullptr;
}

std::string DescribeObject(const Object& object) {
    const TypeInfo* type = TypeRegistry::OfObject(object);
    std::string typeName = type ? type->Name() : "an unregistered type";
    // A scene object named Player reads as SceneObject 'Player'.
    return Format("{0} '{1}'", typeName, object.name());
}

}  // namespace detail
}  // namespace engine

GRAVIK_REFLECT(engine::SceneObject, "SceneObject") {
    type.Base<engine::Object>();
}
