/*
 * Maps a type and an entity id to a component, with one process-wide warehouse behind all calls.
 * Lookups that start from an object or component first turn it into an id through GetID and then
 * read the warehouse.
 */
#include "combat/EntityManager.h"

#include "combat/EntityID.h"
#include "core/objects/DataWarehouse.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/scene/Handle.h"

using namespace engine;

namespace {

using Warehouse = DataWarehouse<const TypeInfo*, int32_t, Handle<Component>>;

// Lives for the whole process and is never cleared; a type key stays once created.
Warehouse& Registry() {
    static Warehouse warehouse;
    return warehouse;
}

}  // namespace

// The address of the type is the key, so Register and Unregister must be given the same TypeInfo
// object.
void EntityManager::Register(int32_t id, const TypeInfo& type, Component* component) {
    Registry().SetData(&type, id, Handle<Component>(component));
}

void EntityManager::Unregister(int32_t id, const TypeInfo& type) {
    Registry().UnsetData(&type, id);
}

// Walks from the requested type towards its bases, never to derived types: a request for
// HeroHealth tries that type, then Health. A dead handle reads as null and the walk goes on.
Component* EntityManager::GetComponent(int32_t id, const TypeInfo& type) {
    for (const TypeInfo* t = &type; t; t = t->Base())
        if (Component* registered = Registry().GetData(t, id).get()) return registered;
    return nullptr;
}

// Finds the type by name and tries that exact key only, without the walk through base types.
SceneObject* EntityManager::Get(int32_t id) {
    const TypeInfo* entity = TypeRegistry::Find("Entity");
    if (!entity) return nullptr;
    Component* registered = Registry().GetData(entity, id).get();
    return registered ? &registered->sceneObject() : nullptr;
}

SceneObject* EntityManager::Get(SceneObject& x) {
    SceneObject* root = Get(GetID(x));
    return root ? root : &x;
}

SceneObject* EntityManager::Get(const Component& x) {
    return Get(x.sceneObject());
}

int32_t EntityManager::GetID(const SceneObject& object) {
    if (const EntityID* entityId = object.GetComponent<EntityID>()) return entityId->ID;
    return object.InstanceId();
}

int32_t EntityManager::GetID(const Component& component) {
    return GetID(component.sceneObject());
}
