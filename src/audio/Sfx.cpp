/*
 * Builds sound group names by joining a kind prefix, a subject and an event word. Each public
 * method supplies the event and hands over to one of three helpers, which add the prefix; the two
 * for data assets also cut the asset name's ending. Nothing here checks that such a group exists,
 * so renaming an asset changes the group asked for without any error at this point.
 */
#include "audio/Sfx.h"

#include <string_view>

#include "combat/CharacterData.h"
#include "engine/base/Enum.h"
#include "services/data/TowerData.h"

namespace Gravik {

namespace {

std::string WithoutDataSuffix(std::string_view name) {
    constexpr std::string_view suffix = "Data";
    // The size test comes first because the subtraction is unsigned and would wrap for a name
    // under four characters. "CannonData" gives "Cannon", "Data" gives an empty string and
    // "Database" stays whole.
    if (name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix)
        name.remove_suffix(suffix.size());
    return std::string(name);
}

std::string TowerName(const TowerData& data, std::string_view event) {
    // For an asset CannonData and the event Spawn this gives TurretCannonSpawn.
    return "Turret" + WithoutDataSuffix(data.name()) + std::string(event);
}

std::string MonsterName(const CharacterData& data, std::string_view event) {
    return "Enemy" + WithoutDataSuffix(data.name()) + std::string(event);
}

std::string DestructibleName(DestructibleType type, std::string_view event) {
    // The middle part is the text EnumName returns, with no suffix cut: Crate and Die give
    // ObjectCrateDie.
    return "Object" + std::string(engine::EnumName(type)) + std::string(event);
}

}  // namespace

std::string Sfx::TowerSpawn(const TowerData& data) {
    return TowerName(data, "Spawn");
}
std::string Sfx::TowerIdle(const TowerData& data) {
    return TowerName(data, "Idle");
}
std::string Sfx::TowerAttack(const TowerData& data) {
    return TowerName(data, "Attack");
}
std::string Sfx::TowerHit(const TowerData& data) {
    return TowerName(data, "Hit");
}
std::string Sfx::TowerDie(const TowerData& data) {
    return TowerName(data, "Die");
}
std::string Sfx::MonsterSpawn(const CharacterData& data) {
    return MonsterName(data, "Spawn");
}
std::string Sfx::MonsterIdle(const CharacterData& data) {
    return MonsterName(data, "Idle");
}
std::string Sfx::MonsterAttack(const CharacterData& data) {
    return MonsterName(data, "Attack");
}
std::string Sfx::MonsterHit(const CharacterData& data) {
    return MonsterName(data, "Hit");
}
std::string Sfx::MonsterDie(const CharacterData& data) {
    return MonsterName(data, "Die");
}
std::string Sfx::DestructibleHit(DestructibleType type) {
    return DestructibleName(type, "Hit");
}
std::string Sfx::DestructibleDie(DestructibleType type) {
    return DestructibleName(type, "Die");
}

}  // namespace Gravik
