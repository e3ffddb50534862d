#pragma once
#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/base/Assert.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace Gravik {

// The registry through which gameplay components find each other: components stored under a
// run-time type key and an entity id (or a name sub-key of it). It is the current World's and goes
// with it; within a World entries leave only through Unregister, and a destroyed component reads
// as no entry. Registering needs a World.
//
// Lookups by type start at the asked type and move to its base type only while the registry has
// no key at all for the current one; the first type with a key answers, even without an entry for
// the id. An interface ends the walk.
class EntityManager {
public:
    // Absent and empty differ: an empty name still makes a name sub-key.
    using Name = std::optional<std::string_view>;
    using OptionalId = std::optional<int32_t>;

    // ---- Registering.
    static void Register(int32_t id, const engine::TypeInfo& type, engine::Component* component,
                         Name name = std::nullopt);
    template <typename T>
    static void Register(int32_t id, T* invokee, Name name = std::nullopt) {
        if (const engine::TypeInfo* type = KeyOf<T>()) Register(id, *type, AsComponent(invokee), name);
    }
    // Under T (the component's class, or an interface it implements, given explicitly), the id
    // resolved from the component unless one is given.
    template <typename T>
    static void Register(T* component, OptionalId id = std::nullopt, Name name = std::nullopt) {
        const engine::TypeInfo* type = KeyOf<T>();
        if (!type) return;
        engine::Component* c = AsComponent(component);
        if (!c) return LogNullComponent(*type);
        Register(GetIDIfNull(*c, id), *type, c, name);
    }
    // The registered component under its own run-time type, the id resolved from the registering one.
    static void Register(engine::Component& registering, engine::Component* registered,
                         OptionalId id = std::nullopt, Name name = std::nullopt);

    static void Unregister(int32_t id, const engine::TypeInfo& type, Name name = std::nullopt);
    template <typename T>
    static void Unregister(int32_t id, Name name = std::nullopt) {
        if (const engine::TypeInfo* type = KeyOf<T>()) Unregister(id, *type, name);
    }
    // The forms naming the component leave an entry that another live component holds by now: a
    // reloaded scene's newcomer took it while the old scene was on its way out.
    template <typename T>
    static void Unregister(T* component, OptionalId id = std::nullopt, Name name = std::nullopt) {
        const engine::TypeInfo* type = KeyOf<T>();
        engine::Component* c = AsComponent(component);
        if (type && c) UnregisterOwn(GetIDIfNull(*c, id), *type, c, name);
    }
    static void Unregister(engine::Component& component, const engine::TypeInfo* type,
                           OptionalId id = std::nullopt, Name name = std::nullopt);
    static void UnregisterOwn(int32_t id, const engine::TypeInfo& type, const engine::Component* owner,
                              Name name = std::nullopt);

    // ---- Lookups by type.
    template <typename T>
    static T* Get(int32_t id, Name name = std::nullopt) {
        const engine::TypeInfo* type = KeyOf<T>();
        return type ? Cast<T>(Lookup(*type, name ? ToNameId(id, *name) : id)) : nullptr;
    }
    template <typename T>
    static T* Get(const engine::Component& x, OptionalId id = std::nullopt, Name name = std::nullopt) {
        return Get<T>(id ? *id : GetID(x), name);
    }
    template <typename T>
    static T* Get(const engine::SceneObject& x, OptionalId id = std::nullopt, Name name = std::nullopt) {
        return Get<T>(id ? *id : GetID(x), name);
    }
    // The first registered T over all entities that passes the filter (any, without one).
    template <typename T>
    static T* Get(const std::function<bool(T*)>& filter = {}) {
        for (engine::Component* c : Values(KeyOf<T>()))
            if (T* t = Cast<T>(c); t && (!filter || filter(t))) return t;
        return nullptr;
    }
    // Every registered T over all entities that passes the filter, in the store's order.
    template <typename T>
    static std::vector<T*> GetAll(const std::function<bool(T*)>& filter = {}) {
        std::vector<T*> all;
        for (engine::Component* c : Values(KeyOf<T>()))
            if (T* t = Cast<T>(c); t && (!filter || filter(t))) all.push_back(t);
        return all;
    }
    // The object only matches the callers' form; it takes no part in the lookup.
    template <typename T>
    static std::vector<T*> GetAll(const engine::Component& /*x*/,
                                  const std::function<bool(T*)>& filter = {}) {
        return GetAll<T>(filter);
    }
    // Entries stored under exactly T, over all entities and name sub-keys; no base-type walk.
    template <typename T>
    static int Count() {
        const engine::TypeInfo* type = KeyOf<T>();
        return type ? CountExact(*type) : 0;
    }
    template <typename T>
    static int Count(const engine::Component& /*x*/) {
        return Count<T>();
    }
    template <typename T>
    static int Count(const engine::SceneObject& /*x*/) {
        return Count<T>();
    }

    // ---- Entity roots.
    // The scene object of the `Entity` registered under the id, or nullptr.
    static engine::SceneObject* Get(int32_t id, Name name = std::nullopt);
    // The scene object of the `Entity` registered for x's entity (or the given id), else x's own
    // scene object: never nullptr.
    static engine::SceneObject* Get(engine::SceneObject& x, OptionalId id = std::nullopt,
                                    Name name = std::nullopt);
    static engine::SceneObject* Get(const engine::Component& x, OptionalId id = std::nullopt,
                                    Name name = std::nullopt);

    // ---- Identifiers.
    // The ID of the object's own EntityID, else the object's instance id.
    static int32_t GetID(const engine::SceneObject& object);
    static int32_t GetID(const engine::Component& component);
    // The id a registering component goes under: the given one, else its object's EntityID, else a
    // new EntityID bound to the nearest Entity at or above the object (its own instance id when
    // there is none).
    static int32_t GetIDIfNull(engine::Component& component, OptionalId id = std::nullopt);
    // The id and name folded into one key of the same integer space.
    static int32_t ToNameId(int32_t id, std::string_view name);
    static bool IsSelf(const engine::Component& x, int32_t otherId) { return GetID(x) == otherId; }
    static bool IsSelf(const engine::SceneObject& x, int32_t otherId) { return GetID(x) == otherId; }

private:
    // The registry remembers each T's entry once found, so this costs a load after the first call.
    template <typename T>
    static const engine::TypeInfo* KeyOf() {
        const engine::TypeInfo* found = engine::TypeRegistry::Find<T>();
        GRAVIK_ASSERT(found, "ENTITY: EntityManager needs a type registered with reflection");
        return found;
    }
    template <typename T>
    static engine::Component* AsComponent(T* object) {
        if constexpr (std::derived_from<T, engine::Component>)
            return object;
        else
            return dynamic_cast<engine::Component*>(object);
    }
    // Most entries are stored under their own class: its type_info answers without a cast's walk.
    template <typename T>
    static T* Cast(engine::Component* component) {
        if constexpr (std::derived_from<T, engine::Component>)
            if (component && typeid(*component) == typeid(T)) return static_cast<T*>(component);
        return dynamic_cast<T*>(component);
    }

    static void LogNullComponent(const engine::TypeInfo& type);
    // The live component under the id in the first key of the type walk, or nullptr.
    static engine::Component* Lookup(const engine::TypeInfo& type, int32_t id);
    // The live components under the first key of the type walk, in the store's order.
    static std::vector<engine::Component*> Values(const engine::TypeInfo* type);
    static int CountExact(const engine::TypeInfo& type);
};

}  // namespace Gravik
