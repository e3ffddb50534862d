#include "core/objects/CacheObject.h"

#include <algorithm>
#include <memory>

#include "core/collections/FlagsUtility.h"
#include "core/objects/SceneObjects.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/World.h"

using namespace engine;
using namespace Gravik;

GRAVIK_REFLECT(CacheMode, "CacheMode") {
    type.Values().Flags();
}

GRAVIK_REFLECT(CacheObject, "CacheObject") {
    type.Base<Behaviour>()
        .Interface<IDestroyOnDie>()
        .Field("Mode", &CacheObject::Mode)
        .Field("CacheAs", &CacheObject::CacheAs)
        .Property("cacheByCustom", &CacheObject::cacheByCustom);
}

namespace Gravik {

namespace {

// The registries are shared stores of the process, but what they hold is one World's objects:
// they are emptied when the World that filled them goes.
struct EmptiedWithTheWorld {
    ~EmptiedWithTheWorld() {
        SceneObjects::Clear();
        TaggedObjects::Clear();
        LayeredObjects::Clear();
    }
};

// The first object of a name wins; an entry whose object is gone no longer holds the name.
void RegisterName(const std::string& name, const Handle<SceneObject>& self) {
    if (SceneObjects::Has(name) && SceneObjects::Get(name)) return;
    SceneObjects::Set(name, self);
}

void UnregisterName(const std::string& name, const Handle<SceneObject>& self) {
    if (SceneObjects::Has(name) && SceneObjects::Get(name) == self) SceneObjects::Unset(name);
}

template <typename Registry, typename Key>
void Append(const Key& key, const Handle<SceneObject>& self) {
    std::shared_ptr<SceneObjectList> list = Registry::Get(key);
    if (!list) {
        list = std::make_shared<SceneObjectList>();
        Registry::Set(key, list);
    }
    list->push_back(self);
}

template <typename Registry, typename Key>
void RemoveFrom(const Key& key, const Handle<SceneObject>& self) {
    std::shared_ptr<SceneObjectList> list = Registry::Get(key);
    if (!list) return;
    auto found = std::find(list->begin(), list->end(), self);
    if (found != list->end()) list->erase(found);
}

}  // namespace

bool CacheObject::Has(CacheMode flag) const {
    return FlagsUtility::HasFlag(Mode, flag);
}

bool CacheObject::cacheByCustom() const {
    return Has(CacheMode::Custom);
}

void CacheObject::Awake() {
    if (registered_) return;
    registered_ = true;
    SceneObject& object = sceneObject();
    const Handle<SceneObject> self(&object);
    registeredMode_ = Mode;
    registeredName_ = object.name();
    registeredTag_ = object.tag();
    registeredLayer_ = object.layer();
    registeredCustom_ = CacheAs;
    if (World* world = World::Current()) world->Service<PerWorld<EmptiedWithTheWorld>>();
    if (Has(CacheMode::Name)) RegisterName(registeredName_, self);
    if (Has(CacheMode::Tag)) Append<TaggedObjects>(registeredTag_, self);
    if (Has(CacheMode::Layer)) Append<LayeredObjects>(registeredLayer_, self);
    if (Has(CacheMode::Custom)) RegisterName(registeredCustom_, self);
}

// A copy takes its name (its template's without "Template") only after it woke, so on its first
// frame it also registers under the name it has by then; removal finds both.
void CacheObject::Start() {
    RegisterNameTakenSinceAwake();
}

void CacheObject::OnPlaced(const std::string&) {
    RegisterNameTakenSinceAwake();
}

void CacheObject::RegisterNameTakenSinceAwake() {
    if (!registered_ || !Has(CacheMode::Name)) return;
    SceneObject& object = sceneObject();
    if (object.name() != registeredName_) RegisterName(object.name(), Handle<SceneObject>(&object));
}

void CacheObject::OnDestroy() {
    if (!registered_) return;
    registered_ = false;
    SceneObject& object = sceneObject();
    const Handle<SceneObject> self(&object);
    const bool nameWas = FlagsUtility::HasFlag(registeredMode_, CacheMode::Name);
    const bool tagWas = FlagsUtility::HasFlag(registeredMode_, CacheMode::Tag);
    const bool layerWas = FlagsUtility::HasFlag(registeredMode_, CacheMode::Layer);
    const bool customWas = FlagsUtility::HasFlag(registeredMode_, CacheMode::Custom);

    // The entries under the object's present name, tag and layer, then whatever it was
    // registered under and has left since: a registry never keeps an object that is gone.
    if (Has(CacheMode::Name)) UnregisterName(object.name(), self);
    if (nameWas) UnregisterName(registeredName_, self);
    if (Has(CacheMode::Tag)) RemoveFrom<TaggedObjects>(object.tag(), self);
    if (tagWas && !(Has(CacheMode::Tag) && registeredTag_ == object.tag()))
        RemoveFrom<TaggedObjects>(registeredTag_, self);
    if (Has(CacheMode::Layer)) RemoveFrom<LayeredObjects>(object.layer(), self);
    if (layerWas && !(Has(CacheMode::Layer) && registeredLayer_ == object.layer()))
        RemoveFrom<LayeredObjects>(registeredLayer_, self);
    if (Has(CacheMode::Custom)) UnregisterName(CacheAs, self);
    if (customWas) UnregisterName(registeredCustom_, self);
}

}  // namespace Gravik
