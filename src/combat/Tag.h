#pragma once
#include <cstdint>
#include <string_view>

namespace engine {
class SceneObject;
}

namespace Gravik {

// Entity tags: the engine tag of the object that carries an entity's `Entity`.
struct Tag {
    static constexpr const char* Player = "Player";

    // Whether an Entity is registered for the id and its object carries the tag.
    static bool IsTagged(int32_t entityId, std::string_view tag);
    static bool IsPlayer(int32_t entityId) { return IsTagged(entityId, Player); }
    static bool IsPlayer(const engine::SceneObject& object);
};

}  // namespace Gravik
