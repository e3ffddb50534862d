/*
 * Makes a level's monsters ahead of time, one pool per kind, and lends them out and takes them
 * back. Awake makes this the World's pooler and gathers the modifiers; Start sizes the pools from
 * the areas' BattleStats, creates the monsters under one container per kind and builds the pools
 * from those containers. Borrow and Return are static and work on the current pooler. Modifiers
 * apply to each monster at creation, and once Start is done, adding or removing one also changes
 * the monsters already there. The list of modifiers outlives a pooler through the World's state.
 */
#include "spawning/SpawnPooler.h"

#include <algorithm>
#include <stdexcept>

#include "combat/CharacterData.h"
#include "core/scene/SceneObjectX.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/FindObjects.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "shared/Entity.h"
#include "spawning/BattleStats.h"
#include "spawning/Spawner.h"

using namespace engine;

namespace Gravik {

namespace {
using ModifierList = std::vector<Handle<ISpawnModifier>>;

// The World's pool, and the modifiers handed in while none lives (the next pool starts with them).
struct PoolState {
    // A handle, so Instance gives null once the pooler is gone.
    Handle<SpawnPooler> instance;
    ModifierList pending;
};
PoolState& State() {
    return WorldState<PoolState>();
}

// Callers pass a real modifier: null would match an entry whose modifier has been destroyed.
bool Listed(const ModifierList& list, const ISpawnModifier* modifier) {
    return std::any_of(list.begin(), list.end(), [modifier](const auto& h) { return h.get() == modifier; });
}

std::string TypeName(CombatCharacterType type) {
    std::string_view name = EnumName(type);
    // A value without an enum name is shown as its number, so logs and container names are never
    // blank.
    return name.empty() ? std::to_string(static_cast<int32_t>(type)) : std::string(name);
}
}  // namespace

SpawnPooler* SpawnPooler::Instance() {
    return State().instance.get();
}

// Return works out the kind from this name, so a pooled monster must not be renamed while it is
// out.
std::string SpawnPooler::PooledName(const SceneObject& monsterTemplate) {
    return SceneObjectX::WithoutTemplate(monsterTemplate.name());
}

std::string SpawnPooler::ContainerName(CombatCharacterType type) {
    return TypeName(type) + "_Pool";
}

void SpawnPooler::Awake() {
    State().instance = this;
    // Taken over before Start, because CreateSpawn applies this list to each monster it makes.
    globalModifiers_ = State().pending;
    for (ISpawnModifier* modifier : sceneObject().GetComponentsInChildren<ISpawnModifier>(true))
        if (!Listed(globalModifiers_, modifier)) globalModifiers_.emplace_back(modifier);
}

void SpawnPooler::OnDestroy() {
    // Only the current pooler passes its list on; one already replaced must not overwrite what
    // waits for the next.
    if (State().instance.get() == this) State().pending = globalModifiers_;
}

void SpawnPooler::Start() {
    // With KeepPoolSizes the stored sizes and the children already there are used as they are.
    if (!KeepPoolSizes) InitializePoolSizes();
    for (const auto& [type, size] : PoolSizes)
        for (int32_t i = 0; i < size; ++i) CreateSpawn(type);
    for (const auto& [type, container] : containers_) {
        Transform* parent = container.get();
        if (!parent) continue;
        std::vector<Handle<SceneObject>> items;
        // Takes every child of the container, so monsters placed there beforehand join those just
        // made.
        for (int i = 0; i < parent->childCount(); ++i) {
            SceneObject& child = parent->GetChild(i)->sceneObject();
            child.SetActive(false);
            items.emplace_back(&child);
        }
        // The limit is the number of monsters at hand, as the sizes are meant to cover the need;
        // the generator logs an error if it is ever called.
        Pool<Handle<SceneObject>> pool(items, static_cast<int>(items.size()));
        CombatCharacterType poolType = type;
        pool.SetGenerate([this, poolType] {
            Log::Error("SpawnPooler generated a new enemy, should not happen!");
            return Handle<SceneObject>(CreateSpawn(poolType));
        });
        pools_.insert_or_assign(type, std::move(pool));
    }
    // Until now a new modifier is only listed, since CreateSpawn applies it; from here on
    // AddSpawnModifier has to reach the existing monsters itself.
    started_ = true;
}

void SpawnPooler::InitializePoolSizes() {
    TotalSpawns = 0;
    PoolSizes.clear();
    containers_.clear();
    // Counts down so that the remaining indexes stay right even if a child leaves the list when
    // destroyed.
    for (int i = transform().childCount() - 1; i >= 0; --i)
        Object::Destroy(&transform().GetChild(i)->sceneObject());
    std::vector<SpawnWaveStats> inputs;
    for (BattleStats* area : FindObjectsOfType<BattleStats>()) {
        // Only areas count; each one's stats are gathered afresh from the spawners below it.
        if (!area->IsArea) continue;
        area->UpdateStats();
        inputs.push_back(area->Stats);
    }
    for (const SpawnWaveStats& stats : inputs) {
        for (const auto& [type, count] : stats.SpawnCounts) {
            auto it = PoolSizes.find(type);
            // The size follows the area with the highest need, not the sum of the areas. The
            // stored size already includes Padding: with Padding 2, a need of 5 stores 7, a later
            // 6 keeps 7, and 8 raises it to 10.
            if (it == PoolSizes.end() || it->second < count.Max) PoolSizes[type] = Padding + count.Max;
        }
    }
    for (const auto& [type, size] : PoolSizes) TotalSpawns += size;
}

// Looks in the cache, then among the children by name, and creates a container only when both
// fail.
Transform* SpawnPooler::ContainerOf(CombatCharacterType type) {
    if (auto it = containers_.find(type); it != containers_.end() && it->second) return it->second.get();
    const std::string name = ContainerName(type);
    Transform* container = nullptr;
    for (int i = 0; i < transform().childCount(); ++i) {
        SceneObject& child = transform().GetChild(i)->sceneObject();
        // Containers destroyed by InitializePoolSizes may still be listed as children, and filling
        // one would lose the monsters with it.
        if (child.name() == name && !child.IsDestroyed()) container = &child.transform();
    }
    if (!container) {
        container = &SceneObject::Create(name, &transform())->transform();
        container->SetLocalPosition(Vector3::zero());
        container->SetLocalRotation(Quaternion::identity());
        container->SetLocalScale(Vector3::one());
    }
    containers_[type] = container;
    return container;
}

// Gives null when the kind has no data or template, so callers must allow for a missing monster.
SceneObject* SpawnPooler::CreateSpawn(CombatCharacterType type) {
    const CombatCharacterData* data = CombatCharacterUtility::Instance().GetData(type);
    const SceneObject* monsterTemplate = data ? data->Template.get() : nullptr;
    if (!monsterTemplate) {
        Log::Error(Format("SPAWNING: no template for {0}; the pool makes none", TypeName(type)), this);
        return nullptr;
    }
    Transform* container = ContainerOf(type);
    SceneObject* monster =
        Instantiate(*monsterTemplate, transform().position(), Quaternion::identity(), container);
    if (!monster) return nullptr;
    monster->SetName(PooledName(*monsterTemplate));
    // Runs before the modifiers, some of which look the monster up by its entity id.
    if (Entity* entity = monster->GetComponent<Entity>()) entity->Init();
    monster->SetActive(false);
    for (const auto& modifier : globalModifiers_)
        if (modifier) modifier->Modify(*monster);
    return monster;
}

// Stopgap for a kind that Start made no pool for. It has no limit and generates without an error,
// as Borrow has already logged one.
void SpawnPooler::MakePool(CombatCharacterType type, int32_t size) {
    std::vector<Handle<SceneObject>> items;
    for (int32_t i = 0; i < size; ++i)
        if (SceneObject* made = CreateSpawn(type)) items.emplace_back(made);
    Pool<Handle<SceneObject>> pool(items, Pool<Handle<SceneObject>>::Unlimited);
    pool.SetGenerate([this, type] { return Handle<SceneObject>(CreateSpawn(type)); });
    pools_.insert_or_assign(type, std::move(pool));
}

int32_t SpawnPooler::PoolCount(CombatCharacterType type) const {
    auto it = pools_.find(type);
    return it == pools_.end() ? 0 : it->second.Size();
}

// May give null, both without a pooler and when the kind's monster could not be made.
SceneObject* SpawnPooler::Borrow(CombatCharacterType type) {
    SpawnPooler* pooler = Instance();
    if (!pooler) {
        Log::Error("SPAWNING: no SpawnPooler in the scene; nothing spawns");
        return nullptr;
    }
    if (!pooler->pools_.count(type)) {
        Log::Error(Format("SpawnPooler generated a new pool for {0}, should not happen!", TypeName(type)),
                   pooler);
        pooler->MakePool(type, defaultPoolSize);
    }
    return pooler->pools_.at(type).Borrow().get();
}

void SpawnPooler::Return(SceneObject& monster) {
    SpawnPooler* pooler = Instance();
    // Without a pooler there is nowhere to put the monster, so it is left as it is.
    if (!pooler) return;
    CombatCharacterType type = CombatCharacterUtility::Instance().GetType(monster.name());
    auto it = pooler->pools_.find(type);
    if (it == pooler->pools_.end()) {
        Log::Error(Format("SPAWNING: {0} has no pool to go back to", monster.name()), pooler);
        return;
    }
    try {
        it->second.Return(Handle<SceneObject>(&monster));
    } catch (const std::invalid_argument& e) {
        Log::Error(Format("SPAWNING: {0}: {1}", monster.name(), e.what()), pooler);
    }
}

std::vector<SceneObject*> SpawnPooler::AllMonsters() const {
    std::vector<SceneObject*> all;
    for (const auto& [type, pool] : pools_)
        for (const auto& item : pool.AllItems())
            if (SceneObject* monster = item.get()) all.push_back(monster);
    return all;
}

void SpawnPooler::AddSpawnModifier(ISpawnModifier* modifier) {
    if (!modifier) return;
    // Comes before Instance, which already reads the World's state.
    if (!World::Require("SPAWN: AddSpawnModifier needs a World")) return;
    SpawnPooler* pooler = Instance();
    ModifierList& list = pooler ? pooler->globalModifiers_ : State().pending;
    // A repeated add changes nothing; otherwise a scaling modifier would act twice on the same
    // monsters.
    if (Listed(list, modifier)) return;
    list.emplace_back(modifier);
    if (pooler && pooler->started_)
        for (SceneObject* monster : pooler->AllMonsters()) modifier->Modify(*monster);
}

void SpawnPooler::RemoveSpawnModifier(ISpawnModifier* modifier) {
    SpawnPooler* pooler = Instance();
    ModifierList& list = pooler ? pooler->globalModifiers_ : State().pending;
    // Drops entries whose modifiers are gone, which also keeps a null argument from matching one
    // of them.
    std::erase_if(list, [](const auto& h) { return !h; });
    auto it =
        std::find_if(list.begin(), list.end(), [modifier](const auto& h) { return h.get() == modifier; });
    if (it == list.end()) return;
    list.erase(it);
    // Before Start has finished there is nothing to undo here, and taking the modifier off the
    // list is enough.
    if (pooler && pooler->started_)
        for (SceneObject* monster : pooler->AllMonsters()) modifier->Unmodify(*monster);
}

std::vector<ISpawnModifier*> SpawnPooler::SpawnModifiers() {
    SpawnPooler* pooler = Instance();
    std::vector<ISpawnModifier*> live;
    // Without a pooler this lists the modifiers waiting for the next one.
    for (const auto& h : pooler ? pooler->globalModifiers_ : State().pending)
        if (ISpawnModifier* m = h.get()) live.push_back(m);
    return live;
}

void BattleStats::UpdateStats() {
    // Starts from empty stats, so calling it again does not add the same spawners twice.
    Stats = SpawnWaveStats();
    for (Spawner* spawner : sceneObject().GetComponentsInChildren<Spawner>()) {
        spawner->UpdateStats();
        Stats.CombineStats(spawner->Stats);
    }
}

}  // namespace Gravik

using namespace Gravik;

// PoolSizes is a field so that sizes can be stored with the component, which KeepPoolSizes relies
// on.
GRAVIK_REFLECT(SpawnPooler, "SpawnPooler") {
    type.Base<Behaviour>()
        .Field("KeepPoolSizes", &SpawnPooler::KeepPoolSizes)
        .Field("TotalSpawns", &SpawnPooler::TotalSpawns)
        .Field("Padding", &SpawnPooler::Padding)
        .Field("PoolSizes", &SpawnPooler::PoolSizes);
}

GRAVIK_REFLECT(BattleStats, "BattleStats") {
    type.Base<Behaviour>().Field("IsArea", &BattleStats::IsArea);
}
