#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "combat/CharacterType.h"
#include "core/objects/Pool.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "spawning/SpawnModifiers.h"

namespace Gravik {

// The monsters of a level, made when it starts and kept inactive in one container per type
// ("<Type>_Pool" under the pool), lent to spawners and taken back after they die. Sizes come from
// the battle areas' statistics: the largest need of one area, plus Padding, per type. Global
// modifiers (the difficulty's) stay on every pooled monster, free or lent, while registered.
class SpawnPooler : public engine::Behaviour {
public:
    static constexpr int32_t defaultPoolSize = 10;

    bool KeepPoolSizes = false;
    int32_t TotalSpawns = 0;
    int32_t Padding = 0;
    std::map<CombatCharacterType, int32_t> PoolSizes;

    // The pool of the current scene (the latest made), or null.
    static SpawnPooler* Instance();

    // A monster of the type, or null when all are lent out. A type without a pool gets one of 10,
    // unlimited, with an error line.
    static engine::SceneObject* Borrow(CombatCharacterType type);
    // Back to the pool of the type its name gives; a monster the pool did not lend is refused with
    // a log line.
    static void Return(engine::SceneObject& monster);
    // A modifier already listed, or none, changes nothing. After start-up they act at once on every
    // monster of every pool.
    static void AddSpawnModifier(ISpawnModifier* modifier);
    static void RemoveSpawnModifier(ISpawnModifier* modifier);
    // The live ones, in the order added.
    static std::vector<ISpawnModifier*> SpawnModifiers();

    // Sizes from the battle areas of the scene (unless KeepPoolSizes), as start-up does.
    void InitializePoolSizes();
    // The name a pooled monster gets and its type is found by on return.
    static std::string PooledName(const engine::SceneObject& monsterTemplate);
    static std::string ContainerName(CombatCharacterType type);
    int32_t PoolCount(CombatCharacterType type) const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::SceneObject* CreateSpawn(CombatCharacterType type);
    engine::Transform* ContainerOf(CombatCharacterType type);
    void MakePool(CombatCharacterType type, int32_t maxSize);
    std::vector<engine::SceneObject*> AllMonsters() const;

    std::map<CombatCharacterType, engine::Handle<engine::Transform>> containers_;
    std::map<CombatCharacterType, Pool<engine::Handle<engine::SceneObject>>> pools_;
    std::vector<engine::Handle<ISpawnModifier>> globalModifiers_;
    bool started_ = false;
};

}  // namespace Gravik
