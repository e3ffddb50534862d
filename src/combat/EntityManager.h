#pragma once
#include <cstdint>

#include "engine/reflect/TypeInfo.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

// The static entity registry: components registered under their run-time type and an entity id.
// Entries are weak: a destroyed component reads as no entry.
struct EntityManager {
    static void Register(int32_t id, const engine::TypeInfo& type, engine::Component* component);
    static void Unregister(int32_t id, const engine::TypeInfo& type);

    // The scene object of the `Entity` registered under the id, or nullptr.
    static engine::SceneObject* Get(int32_t id);
    // The scene object of the `Entity` registered for the object's entity id, or the object itself
    // when it belongs to no registered entity.
    static engine::SceneObject* Get(engine::SceneObject& x);
    static engine::SceneObject* Get(const engine::Component& x);

    // The ID of the object's own EntityID, else the object's instance id.
    static int32_t GetID(const engine::SceneObject& object);
    static int32_t GetID(const engine::Component& component);

    // The component registered for the entity under T's type, else under T's base types in turn;
    // nullptr when none of them holds a live T.
    template <typename T>
    static T* Get(int32_t id) {
        const engine::TypeInfo* type = engine::TypeRegistry::Find<T>();
        return type ? dynamic_cast<T*>(GetComponent(id, *type)) : nullptr;
    }
    // For the entity the component belongs to.
    template <typename T>
    static T* Get(const engine::Component& x) {
        return Get<T>(GetID(x));
    }

private:
    static engine::Component* GetComponent(int32_t id, const engine::TypeInfo& type);
};
