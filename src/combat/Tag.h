#pragma once
#include <cstdint>
#include <string_view>

namespace engine {
class Component;
class SceneObject;
class Transform;
}  // namespace engine

namespace Gravik {

// Entity tags: the engine tag of the object that carries an entity's `Entity`.
struct Tag {
    static constexpr const char* Untagged = "Untagged";
    static constexpr const char* Respawn = "Respawn";
    static constexpr const char* Finish = "Finish";
    static constexpr const char* EditorOnly = "EditorOnly";
    static constexpr const char* MainCamera = "MainCamera";
    static constexpr const char* Player = "Player";
    static constexpr const char* GameController = "GameController";
    static constexpr const char* Character = "Monster";
    static constexpr const char* Spawner = "Spawner";
    static constexpr const char* Tower = "Tower";
    static constexpr const char* Projectile = "Projectile";
    static constexpr const char* Boss = "Boss";
    static constexpr const char* Destructible = "Destructible";

    // Whether an Entity is registered for the id and its object carries the tag.
    static bool IsTagged(int32_t entityId, std::string_view tag);
    // The same for the entity an object belongs to (its EntityID, else its own instance id).
    static bool IsTagged(const engine::SceneObject& object, std::string_view tag);
    static bool IsTagged(const engine::Component& component, std::string_view tag);

    static bool IsCharacter(int32_t entityId) { return IsTagged(entityId, Character); }
    static bool IsCharacter(const engine::SceneObject& o) { return IsTagged(o, Character); }
    static bool IsCharacter(const engine::Component& c) { return IsTagged(c, Character); }
    static bool IsPlayer(int32_t entityId) { return IsTagged(entityId, Player); }
    static bool IsPlayer(const engine::SceneObject& o) { return IsTagged(o, Player); }
    static bool IsPlayer(const engine::Component& c) { return IsTagged(c, Player); }
    static bool IsTower(int32_t entityId) { return IsTagged(entityId, Tower); }
    static bool IsTower(const engine::SceneObject& o) { return IsTagged(o, Tower); }
    static bool IsTower(const engine::Component& c) { return IsTagged(c, Tower); }
    static bool IsBoss(int32_t entityId) { return IsTagged(entityId, Boss); }
    static bool IsBoss(const engine::SceneObject& o) { return IsTagged(o, Boss); }
    static bool IsBoss(const engine::Component& c) { return IsTagged(c, Boss); }
    static bool IsSpawner(const engine::SceneObject& o) { return IsTagged(o, Spawner); }
    static bool IsSpawner(const engine::Component& c) { return IsTagged(c, Spawner); }
};

}  // namespace Gravik
