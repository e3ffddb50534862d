#include "shared/EntityManager.h"

#include <string>

#include "core/objects/DataWarehouse.h"
#include "core/scene/EntityLookup.h"
#include "engine/base/Log.h"
#include "engine/scene/Handle.h"
#include "engine/scene/World.h"
#include "shared/Entity.h"
#include "shared/EntityID.h"

using namespace engine;

namespace Gravik {

namespace {

using Warehouse = DataWarehouse<const TypeInfo*, int32_t, Handle<Component>>;

// The current World's registry: what a game registered goes with its World. A type key stays
// once created, for the World's life. Lookups without a World find nothing.
Warehouse* Registry() {
    auto* registry = World::CurrentService<PerWorld<Warehouse>>();
    return registry ? &registry->value : nullptr;
}

// The inner store of the first type along the base chain that has a key; an interface, like the
// root of the chain, ends the walk.
Warehouse::Inner* FindKey(const TypeInfo& type) {
    Warehouse* registry = Registry();
    if (!registry) return nullptr;
    for (const TypeInfo* t = &type; t; t = t->IsInterface() ? nullptr : t->Base())
        if (Warehouse::Inner* inner = registry->GetData(t)) return inner;
    return nullptr;
}

}  // namespace

void EntityManager::LogNullComponent(const TypeInfo& type) {
    Log::Error(Format("Cannot register null component! Type: {0}", type.Name()));
}

void EntityManager::Register(int32_t id, const TypeInfo& type, Component* component, Name name) {
    if (!component || component->IsDestroyed()) return LogNullComponent(type);
    auto* registry = World::RequireService<PerWorld<Warehouse>>("ENTITY: registering needs a World");
    if (!registry) return;
    if (name) id = ToNameId(id, *name);
    // An entry whose component is on its way out (the scene it belongs to is being replaced, as in
    // a reload) is stale, not a second registration: the newcomer takes its place silently.
    const Component* held = registry->value.GetData(&type, id).get();
    if (held && !held->IsDestroyed())
        Log::Warning("Component of type " + std::string(type.ShortName()) +
                         " has already been Registered to this entity!",
                     component);
    registry->value.SetData(&type, id, Handle<Component>(component));
}

void EntityManager::Register(Component& registering, Component* registered, OptionalId id, Name name) {
    if (!registered || registered->IsDestroyed()) {
        Log::Error("Cannot register null component!", &registering);
        return;
    }
    const TypeInfo* type = TypeRegistry::OfObject(*registered);
    if (!GRAVIK_ASSERT(type, "ENTITY: a registered component's type must be registered with reflection"))
        return;
    Register(GetIDIfNull(registering, id), *type, registered, name);
}

void EntityManager::Unregister(int32_t id, const TypeInfo& type, Name name) {
    if (Warehouse* registry = Registry()) registry->UnsetData(&type, name ? ToNameId(id, *name) : id);
}

void EntityManager::Unregister(Component& component, const TypeInfo* type, OptionalId id, Name name) {
    if (!type) {
        Log::Error("Type cannot be null!", &component);
        return;
    }
    UnregisterOwn(GetIDIfNull(component, id), *type, &component, name);
}

void EntityManager::UnregisterOwn(int32_t id, const TypeInfo& type, const Component* owner, Name name) {
    Warehouse* registry = Registry();
    if (!registry) return;
    if (name) id = ToNameId(id, *name);
    const Component* held = registry->GetData(&type, id).get();
    if (held && held != owner && !held->IsDestroyed()) return;
    registry->UnsetData(&type, id);
}

Component* EntityManager::Lookup(const TypeInfo& type, int32_t id) {
    const Warehouse::Inner* inner = FindKey(type);
    return inner ? inner->GetData(id).get() : nullptr;
}

std::vector<Component*> EntityManager::Values(const TypeInfo* type) {
    std::vector<Component*> live;
    if (!type) return live;
    if (Warehouse::Inner* inner = FindKey(*type))
        for (const Handle<Component>& value : inner->GetValues())
            if (Component* c = value.get()) live.push_back(c);
    return live;
}

int EntityManager::CountExact(const TypeInfo& type) {
    Warehouse* registry = Registry();
    Warehouse::Inner* inner = registry ? registry->GetData(&type) : nullptr;
    return inner ? inner->GetCount() : 0;
}

namespace {
// The core library answers entity questions through the registry from the first frame on.
[[maybe_unused]] const bool kCoreLookupInstalled =
    (EntityLookup::Install([](const SceneObject& o) { return EntityManager::GetID(o); },
                           [](SceneObject& o) { return EntityManager::Get(o); }),
     true);
}  // namespace

SceneObject* EntityManager::Get(int32_t id, Name name) {
    const Entity* entity = Get<Entity>(id, name);
    return entity ? &entity->sceneObject() : nullptr;
}

SceneObject* EntityManager::Get(SceneObject& x, OptionalId id, Name name) {
    SceneObject* root = Get(id ? *id : GetID(x), name);
    return root ? root : &x;
}

SceneObject* EntityManager::Get(const Component& x, OptionalId id, Name name) {
    return Get(x.sceneObject(), id, name);
}

int32_t EntityManager::GetID(const SceneObject& object) {
    if (const EntityID* entityId = object.GetComponent<EntityID>()) return entityId->ID;
    return object.InstanceId();
}

int32_t EntityManager::GetID(const Component& component) {
    return GetID(component.sceneObject());
}

int32_t EntityManager::GetIDIfNull(Component& component, OptionalId id) {
    if (id) return *id;
    SceneObject& object = component.sceneObject();
    if (const EntityID* own = object.GetComponent<EntityID>()) return own->ID;
    EntityID* added = object.AddComponent<EntityID>();
    if (!added) return object.InstanceId();
    if (Entity* entity = object.GetComponentInParent<Entity>(true))
        added->Init(*entity);
    else
        added->Init(object.InstanceId());
    return added->ID;
}

int32_t EntityManager::ToNameId(int32_t id, std::string_view name) {
    // FNV-1a over the decimal id followed by the name.
    const std::string key = std::to_string(id) + std::string(name);
    uint32_t hash = 2166136261u;
    for (unsigned char c : key) hash = (hash ^ c) * 16777619u;
    return static_cast<int32_t>(hash);
}

}  // namespace Gravik
