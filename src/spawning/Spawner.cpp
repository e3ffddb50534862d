/*
 * Turns a spawner's waves into one queue of timed spawns, releases them as pooled monsters and
 * ends the cycle when everything it counts is gone. Begin fills the queue, triggering starts the
 * countdown, and Update then spawns the pending entry and takes the next. Deaths, carried spawners
 * and spawner-carrying projectiles change totalSpawns_ and totalKilled_, and CheckAllKilled
 * compares the two. Reaching Destroyed drops the subscriptions, then either refills the queue for
 * another trigger or destroys the object. Spawners in one World share the list of active ids,
 * which drives the action events.
 */
#include "spawning/Spawner.h"

#include <algorithm>
#include <cmath>

#include "combat/CharacterData.h"
#include "combat/DefaultLootTables.h"
#include "combat/DropLoot.h"
#include "combat/Health.h"
#include "core/objects/SceneObjects.h"
#include "core/scene/ComponentX.h"
#include "core/scene/SceneObjectX.h"
#include "core/values/AnimatorX.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/path/Avoidance.h"
#include "engine/path/PathAgent.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "services/peripherals/Corsair.h"
#include "services/screens/RoutineManager.h"
#include "shared/Entity.h"
#include "shared/EntityManager.h"
#include "spawning/SpawnModifiers.h"
#include "spawning/SpawnPooler.h"
#include "towers/FireProjectile.h"
#include "towers/ScrapAnalyzer.h"
#include "towers/SpawnProjectile.h"

using namespace engine;

namespace Gravik {

Event<> Spawner::ActionStarted;
Event<> Spawner::ActionEnded;

namespace {

// Puts the value under the key in a node given back before when there is one.
template <typename Map>
void PutReusing(Map& map, std::vector<typename Map::node_type>& spare, typename Map::key_type key,
                typename Map::mapped_type value) {
    // An existing key is overwritten in place and uses up no spare node.
    if (auto it = map.find(key); it != map.end()) {
        it->second = std::move(value);
    } else if (spare.empty()) {
        map.emplace(key, std::move(value));
    } else {
        typename Map::node_type node = std::move(spare.back());
        spare.pop_back();
        // The key may be changed here because the node is outside the map.
        node.key() = key;
        node.mapped() = std::move(value);
        map.insert(std::move(node));
    }
}

// Takes the value out from under the key (none when absent), keeping its node, emptied, to reuse.
template <typename Map>
typename Map::mapped_type TakeReusing(Map& map, std::vector<typename Map::node_type>& spare,
                                      typename Map::key_type key) {
    typename Map::node_type node = map.extract(key);
    if (!node) return {};
    // The value is emptied before the node is stored, so a spare node does not keep a wave alive.
    typename Map::mapped_type value = std::exchange(node.mapped(), {});
    spare.push_back(std::move(node));
    return value;
}

// The World's active spawners by entity id, in the order they became active.
struct ActiveSpawners {
    std::vector<int32_t> ids;
};
std::vector<int32_t>& ActiveIds() {
    return WorldState<ActiveSpawners>().ids;
}

// Monster icons by sprite name, read once per World from the icon atlas.
struct MonsterIcons {
    std::map<std::string, Handle<Sprite>> byName;
};
std::map<std::string, Handle<Sprite>>& Icons() {
    return WorldState<MonsterIcons>().byName;
}

void FillIcons() {
    auto& icons = Icons();
    // One dead handle is enough to reload the whole set, as happens when sprites have been
    // unloaded since the last fill.
    bool live =
        !icons.empty() && std::all_of(icons.begin(), icons.end(), [](const auto& e) { return e.second; });
    if (live) return;
    icons.clear();
    for (Sprite* sprite : Resources::LoadAll<Sprite>(Spawner::iconFolder)) icons[sprite->name()] = sprite;
}

void Run(const MachineActionSlot& action) {
    // Runs through a local copy, so the call does not depend on the slot staying unchanged while
    // the action runs. An empty slot does nothing.
    if (MachineActionSlot held = action) held->DoAction();
}

}  // namespace

// ---- Icons and the active list.

Sprite* Spawner::IconFor(CombatCharacterType type) {
    FillIcons();
    auto& icons = Icons();
    // A missing or dead icon leads to the fallback, which may itself be absent, so callers must
    // accept null.
    if (auto it = icons.find(CombatCharacterUtility::GetIconName(type)); it != icons.end() && it->second)
        return it->second.get();
    auto fallback = icons.find(fallbackIcon);
    return fallback != icons.end() ? fallback->second.get() : nullptr;
}

int Spawner::ActiveSpawnerCount() {
    return static_cast<int>(ActiveIds().size());
}

Spawner* Spawner::GetActiveSpawner(int index) {
    const auto& ids = ActiveIds();
    // Removing a spawner shifts the ones after it, so an index is good only until the list next
    // changes.
    if (!GRAVIK_ASSERT(index >= 0 && index < static_cast<int>(ids.size()),
                       "SPAWNING: GetActiveSpawner needs an index inside the active list"))
        return nullptr;
    return EntityManager::Get<Spawner>(ids[static_cast<size_t>(index)]);
}

void Spawner::AddActive(int32_t id) {
    auto& ids = ActiveIds();
    // A repeated add returns before ActiveChanged, so it raises no event.
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) return;
    ids.push_back(id);
    ActiveChanged();
}

void Spawner::RemoveActive(int32_t id) {
    auto& ids = ActiveIds();
    auto it = std::find(ids.begin(), ids.end(), id);
    // CleanUp and Teardown both come here; the later call finds nothing and does not raise
    // ActionEnded again.
    if (it == ids.end()) return;
    ids.erase(it);
    ActiveChanged();
}

void Spawner::ActiveChanged() {
    const size_t count = ActiveIds().size();
    // The events depend on the count after the change: one raises ActionStarted, zero raises
    // ActionEnded, and larger counts raise nothing.
    if (count != 0 && count != 1) return;
    Handle<SceneObject> hero = SceneObjects::Get("Hero");
    Health* heroHealth = hero ? hero->GetComponentInChildren<Health>() : nullptr;
    // A dead or absent hero holds back only the lighting effect; the action events are raised
    // regardless.
    bool heroAlive = heroHealth && heroHealth->IsAlive();
    if (count == 1) {
        ActionStarted.Invoke();
        if (heroAlive) CorsairBridge::Corsair::CgSdkSetEvent("SDKL_WaveUpRed");
    } else {
        ActionEnded.Invoke();
        if (heroAlive) CorsairBridge::Corsair::CgSdkSetEvent("SDKL_WaveDownGreen");
    }
}

// ---- Waves to a queue.

LootTableRef Spawner::GetLootTableForSpawn(CombatCharacterType type, const SpawnWaveData& wave) const {
    // The most specific table wins: the wave's own, even when null, then this spawner's entry for
    // the type, then its entry for any type, then the global default. Null at the end makes
    // SpawnMonster leave the monster's table alone.
    if (wave.CustomLootTable) return wave.LootTable;
    if (UseCustomDefaultSpawnLootTable) {
        if (auto it = DefaultSpawnLootTables.find(type); it != DefaultSpawnLootTables.end())
            return it->second;
        if (auto it = DefaultSpawnLootTables.find(CombatCharacterType::Any_DefaultLootTableUseOnly);
            it != DefaultSpawnLootTables.end())
            return it->second;
    }
    if (DefaultLootTables::HasMonsterLootTable(type)) return DefaultLootTables::GetMonsterLootTable(type);
    return nullptr;
}

void Spawner::InitializeSpawnQueue() {
    // Forgets the previous cycle's monsters and counts first, so that a reset spawner starts from
    // its waves alone.
    liveSpawns_.clear();
    queue_.clear();
    pending_.reset();
    spawnWaves_.clear();
    remaining_.clear();
    if (SpawnWaves.empty()) return;
    for (const SpawnWaveRef& wave : SpawnWaves) {
        if (!wave) continue;
        // Starts the template order over, so that an in-order wave repeats the same sequence after
        // each reset.
        wave->Reset();
        if (wave->Disabled) continue;
        const int32_t bursts = wave->Amount.Value();
        int32_t count = 0;
        for (int32_t j = 0; j < bursts; ++j) {
            const int32_t n = wave->Burst.NextValue();
            const float burstDelay = j > 0 ? wave->Delay.NextValue() : 0.0f;
            for (int32_t k = 0; k < n; ++k) {
                SpawnData spawn;
                spawn.SpawnWaveData = wave;
                // Delays are relative to the previous spawn. Two bursts of three with StartDelay 4
                // and Delay 5 give 4, burstSpacing, burstSpacing, 5, burstSpacing, burstSpacing.
                spawn.Delay = k > 0 ? burstSpacing : (j == 0 ? wave->StartDelay.Value() : burstDelay);
                SceneObject* spawnTemplate = wave->NextSpawnTemplate();
                spawn.SpawnTemplate = spawnTemplate;
                // Borrow finds a pool by type, so the type is worked out here from the name the
                // template's pooled copies carry.
                if (spawnTemplate)
                    spawn.MonsterType =
                        CombatCharacterUtility::Instance().GetType(SpawnPooler::PooledName(*spawnTemplate));
                spawn.LootTable = GetLootTableForSpawn(spawn.MonsterType, *wave);
                spawn.Icon = IconFor(spawn.MonsterType);
                spawn.FirstSpawnOfBurst = k == 0;
                spawn.FirstOfWave = j == 0 && k == 0;
                spawn.LastOfWave = j == bursts - 1 && k == n - 1;
                queue_.push_back(std::move(spawn));
            }
            count += n;
        }
        // Keyed by the wave's address; LowerWave counts this down as its spawns die, fail or are
        // cancelled.
        remaining_[wave.get()] = count;
    }
    totalSpawns_ = static_cast<int32_t>(queue_.size());
}

int32_t Spawner::SpawnsRemaining(const SpawnWaveData& wave) const {
    // Waves that were not queued, such as disabled ones, report zero.
    auto it = remaining_.find(&wave);
    return it == remaining_.end() ? 0 : it->second;
}

float Spawner::CountScrap() {
    float scrap = 0;
    for (const SpawnWaveRef& wave : SpawnWaves) {
        if (!wave || wave->Spawns.empty()) continue;
        // The expected number of spawns is rounded up: average burst 1.5 times average amount 3
        // gives 4.5, so 5 are counted.
        const auto count = static_cast<int32_t>(std::ceil(wave->Burst.Avg() * wave->Amount.Avg()));
        if (count <= 0) continue;
        const size_t n = wave->Spawns.size();
        if (wave->Randomize) {
            float mean = 0;
            for (CombatCharacterType type : wave->Spawns)
                mean += ScrapAnalyzer::CountScrap(GetLootTableForSpawn(type, *wave));
            // A random wave is worth the mean scrap of its list times the count. A type listed
            // twice weighs twice as much in the mean.
            scrap += mean / static_cast<float>(n) * static_cast<float>(count);
            continue;
        }
        // In-order waves cycle through the list spawn by spawn: 5 spawns over A and B count A
        // three times and B twice.
        for (int32_t i = 0; i < count; ++i)
            scrap += ScrapAnalyzer::CountScrap(
                GetLootTableForSpawn(wave->Spawns[static_cast<size_t>(i) % n], *wave));
    }
    return scrap;
}

void Spawner::UpdateStats() {
    Stats = SpawnWaveStats();
    for (const SpawnWaveRef& wave : SpawnWaves) {
        if (!wave || wave->Disabled) continue;
        // Each wave's record must be refreshed before it is added, or the sum would use old
        // counts.
        wave->UpdateStats();
        Stats.CombineStats(wave->Stats);
    }
}

// ---- Lifecycle.

void Spawner::Awake() {
    Initialize();
}

void Spawner::Initialize() {
    EntityManager::Register(this);
    sceneObject().SetTag("Spawner");
}

void Spawner::Start() {
    Begin();
}

void Spawner::Begin() {
    // The id must be known before triggering, which puts it in the active list and sends it with
    // events. The queue must be filled by then too, because an empty one refuses the trigger.
    entityId_ = EntityManager::GetID(*this);
    FillIcons();
    InitializeSpawnQueue();
    if (SpawnOnStart) TriggerSpawner();
    // Gathering modifiers after the trigger is early enough: triggering only starts the countdown,
    // and monsters come from Update.
    modifiers_.clear();
    for (ISpawnModifier* modifier : sceneObject().GetComponentsInChildren<ISpawnModifier>(true))
        if (auto* component = dynamic_cast<Component*>(modifier)) modifiers_.emplace_back(component);
}

void Spawner::OnDestroy() {
    Teardown();
}

void Spawner::Teardown() {
    EntityManager::Unregister(this);
    // Covers a spawner destroyed in the middle of its cycle, which would otherwise stay listed as
    // active.
    RemoveActive(entityId_);
}

void Spawner::State(SpawnerState value) {
    // Setting the same state again does nothing. The new state is stored before its handler runs,
    // so a handler that leads back here with that state does not run twice.
    if (value == state) return;
    state = value;
    if (value == SpawnerState::Triggered)
        TriggerSpawnerInternal();
    else if (value == SpawnerState::Destroyed)
        OnAllSpawnsKilled();
}

void Spawner::TriggerSpawner() {
    State(SpawnerState::Triggered);
}

void Spawner::KillSpawner() {
    State(SpawnerState::Destroyed);
}

void Spawner::spawnTimer(float value) {
    timer_ = value;
    // Each write to the timer is announced together with timerStart_, so timerStart_ must be set
    // before calling this.
    SpawnTimerUpdated.Invoke(entityId_, timer_, timerStart_);
}

void Spawner::TriggerSpawnerInternal() {
    // One cycle can be triggered once; ResetSpawner clears the flag for the next.
    if (hasBeenTriggered_ || queue_.empty()) return;
    AddActive(entityId_);
    hasBeenTriggered_ = true;
    // Update counts down this part only; the first wave's delay follows as its first spawn's own
    // Delay. With StartDelay 3, SpawnTime 2 and a wave delay of 4, the timer starts at 5 and
    // StartSpawning is raised after 9.
    const float countdown = StartDelay.Value() + SpawnTime.Value();
    timerStart_ = countdown;
    spawnTimer(countdown);
    Triggered.Invoke(entityId_);
    Run(OnTriggered);
    OnTriggerSpawnerInternal();
    float firstWaveDelay =
        SpawnWaves.empty() || !SpawnWaves.front() ? 0.0f : SpawnWaves.front()->StartDelay.Value();
    float delay = countdown + firstWaveDelay;
    if (delay <= 0) {
        RaiseStartSpawning();
    } else {
        // The delayed call holds a handle, so it does nothing if the spawner is gone by then.
        Handle<Spawner> self(this);
        ComponentX::DoIn(
            this,
            [self](const CallArgs&) {
                if (Spawner* s = self.get()) s->RaiseStartSpawning();
            },
            delay);
    }
}

void Spawner::RaiseStartSpawning() {
    StartSpawning.Invoke(entityId_);
    Run(OnStartSpawning);
}

void Spawner::Update() {
    if (!hasBeenTriggered_ || done_) return;
    // A frame that counts down does not spawn, and a frame that spawns releases one monster, so
    // even spawns without delay come out in separate frames.
    if (timer_ > 0) {
        spawnTimer(timer_ - Time::deltaTime());
        return;
    }
    if (pending_) {
        // The entry is taken out before spawning, so that a callback that stops or cleans up the
        // spawner does not count it a second time.
        SpawnData spawn = std::move(*pending_);
        pending_.reset();
        // A spawn that got no monster will never report a death, so it leaves both counts here. It
        // may have been the last one awaited, hence the check.
        if (!SpawnMonster(spawn)) {
            LowerWave(spawn.SpawnWaveData);
            --totalSpawns_;
            CheckAllKilled();
        }
        if (spawn.FirstOfWave)
            Run(spawn.SpawnWaveData->OnStartSpawning);
        else if (spawn.LastOfWave)
            Run(spawn.SpawnWaveData->OnDoneSpawning);
        // With KeepAlive the reset has already refilled the queue; going on would take its first
        // entry before the spawner is triggered again.
        if (done_ || !hasBeenTriggered_) return;  // the failed spawn ended the cycle
    }
    // Done means that nothing is left to spawn; monsters may still be alive, and the killed events
    // come separately.
    if (queue_.empty()) {
        done_ = true;
        DoneSpawning.Invoke(entityId_);
        Run(OnDoneSpawning);
        return;
    }
    pending_ = std::move(queue_.front());
    queue_.pop_front();
    timerStart_ = pending_->FirstSpawnOfBurst ? pending_->Delay : 0.0f;
    // Adds to the timer instead of replacing it, so time overshot is made up: -0.03 with a Delay
    // of 1 gives 0.97.
    spawnTimer(timer_ + pending_->Delay);
    // Announced once per burst, with the icon of its first monster.
    if (pending_->FirstSpawnOfBurst) SpawnsIncoming.Invoke(entityId_, timer_, pending_->Icon.get());
}

// Only a monster whose animator has a "Spawn" state is held for it: nothing else would end the hold.
bool Spawner::PlaysSpawnAnimation(SceneObject& monster) const {
    if (!playSpawnAnimation()) return false;
    engine::Animator* animator = monster.GetComponentInChildren<engine::Animator>(true);
    return animator && AnimatorX::HasState(*animator, engine::Animator::StringToHash("Spawn"));
}

// The monster's animator starts over from its entry state and learns whether it plays its spawn
// animation (its "Spawning" flag).
void Spawner::SwitchMonsterParts(SceneObject& monster) {
    engine::Animator* animator = monster.GetComponentInChildren<engine::Animator>(true);
    if (!animator) return;
    animator->Rebind();  // back to its defaults, so the flag goes after it
    // Animators without the parameter are left alone after the rebind.
    if (animator->HasParameter(engine::Animator::StringToHash("Spawning")))
        animator->SetBool("Spawning", playSpawnAnimation());
}

// Modifiers, position, loot and the death subscription are set before the monster is activated, so
// it is complete when it first runs. MonsterSpawned comes last, when listeners can find it active.
bool Spawner::SpawnMonster(const SpawnData& spawn) {
    SceneObject* monster = SpawnPooler::Borrow(spawn.MonsterType);
    if (!monster) return false;
    for (const auto& component : modifiers_)
        if (auto* modifier = dynamic_cast<ISpawnModifier*>(component.get())) modifier->Modify(*monster);
    monster->transform().SetPosition(GetSpawnPosition());
    if (spawn.LootTable)
        if (DropLoot* drop = EntityManager::Get<DropLoot>(*monster)) drop->LootTable = spawn.LootTable;
    const int32_t id = EntityManager::GetID(*monster);
    if (Health* health = monster->GetComponentInChildren<Health>(true)) {
        // This subscription brings the death back to OnMonsterDied, which looks up both maps by
        // the same entity id.
        health->Died.Add(this, &Spawner::OnMonsterDied);
        PutReusing(liveSpawns_, spareLiveNodes_, id, Handle<Health>(health));
    }
    PutReusing(spawnWaves_, spareWaveNodes_, id, spawn.SpawnWaveData);
    if (PlaysSpawnAnimation(*monster)) {
        // Held still until its spawn animation ends, which switches them on again.
        if (auto* follower = monster->GetComponentInChildren<PathAgent>(true)) follower->SetEnabled(false);
        if (auto* tree = monster->GetComponentInChildren<BehaviorTree>(true)) tree->SetEnabled(false);
    }
    if (auto* avoidance = monster->GetComponentInChildren<AvoidanceAgent>(true)) avoidance->locked = false;
    monster->SetActive(true);
    SwitchMonsterParts(*monster);
    OnSpawnMonster(*monster);
    MonsterSpawned.Invoke(entityId_, id);
    return true;
}

void Spawner::LowerWave(const SpawnWaveRef& wave) {
    if (!wave) return;
    auto it = remaining_.find(wave.get());
    if (it == remaining_.end()) return;
    // Tests for exactly zero after lowering, so the wave's action runs when its last spawn leaves
    // the count and not on later calls.
    if (--it->second == 0) Run(wave->OnSpawnWaveKilled);
}

void Spawner::CheckAllKilled() {
    // Uses <= because the total can fall as well as the kills rise: of 5 spawns, one that failed
    // and 4 killed compare as 4 <= 4.
    if (totalSpawns_ <= totalKilled_ && state != SpawnerState::Destroyed) State(SpawnerState::Destroyed);
}

void Spawner::OnMonsterDied(int32_t id) {
    // Taking the entry out and unsubscribing come first, so that a pooled monster lent out again
    // does not report to this spawner through an old subscription.
    Handle<Health> health = TakeReusing(liveSpawns_, spareLiveNodes_, id);
    if (Health* h = health.get()) h->Died.Remove(this, &Spawner::OnMonsterDied);
    SpawnWaveRef wave = TakeReusing(spawnWaves_, spareWaveNodes_, id);
    LowerWave(wave);
    ++totalKilled_;
    Handle<SceneObject> monster;
    if (Health* h = health.get()) monster = EntityManager::Get(h->sceneObject());
    if (SceneObject* m = monster.get()) {
        if (Spawner* carried = m->GetComponentInChildren<Spawner>(true); carried && carried != this) {
            // A carried spawner counts as one more spawn until it is killed. A single monster
            // carrying one makes the total 2 with 1 kill; when the carried spawner ends, the total
            // is back at 1 and the cycle can finish.
            ++totalSpawns_;
            carried->SpawnerKilled.Add(this, &Spawner::OnSubSpawnerKilled);
            subSpawners_[EntityManager::GetID(*carried)] = carried;
        }
    }
    // Projectiles must be counted before the check below, or the spawner could end while they are
    // still in flight.
    if (SceneObject* m = monster.get()) FollowSpawnProjectiles(*m);
    CheckAllKilled();
    // On the routine manager, so that the monster goes back even when its spawner is gone. Without
    // modifiers the call is small enough to be held without an allocation.
    if (modifiers_.empty()) {
        RoutineManager::DoIn([monster](const CallArgs&) { Despawn(monster, {}); }, returnToPoolDelay);
        return;
    }
    // The delayed call keeps its own list of handles, since modifiers_ goes away with the spawner.
    std::vector<Handle<Component>> modifiers = modifiers_;
    RoutineManager::DoIn([monster, modifiers](const CallArgs&) { Despawn(monster, modifiers); },
                         returnToPoolDelay);
}

void Spawner::Despawn(Handle<SceneObject> monster, std::vector<Handle<Component>> modifiers) {
    SceneObject* m = monster.get();
    // The monster may have been destroyed during the delay, in which case there is nothing to give
    // back.
    if (!m) return;
    Health* health = m->GetComponentInChildren<Health>(true);
    if (!health) return;
    // Revived and then stripped of its modifiers before it returns, so that the next borrower does
    // not get a dead or still modified monster.
    health->Revive();
    if (!m->GetComponent<Entity>()) return;
    for (const auto& component : modifiers)
        if (auto* modifier = dynamic_cast<ISpawnModifier*>(component.get())) modifier->Unmodify(*m);
    m->SetActive(false);
    SpawnPooler::Return(*m);
}

void Spawner::OnSubSpawnerKilled(int32_t id) {
    auto it = subSpawners_.find(id);
    // An id that is not followed must not lower the total, which was raised once for each carried
    // spawner added.
    if (it == subSpawners_.end()) return;
    if (Spawner* sub = it->second.get()) sub->SpawnerKilled.Remove(this, &Spawner::OnSubSpawnerKilled);
    subSpawners_.erase(it);
    --totalSpawns_;
    CheckAllKilled();
}

// A dead monster's spawner-carrying projectiles keep the spawner going until they are gone.
void Spawner::FollowSpawnProjectiles(SceneObject& monster) {
    FireProjectile* launcher = monster.GetComponentInChildren<FireProjectile>(true);
    if (!launcher) return;
    for (const auto& held : launcher->Projectiles()) {
        auto* projectile = dynamic_cast<SpawnProjectile*>(held.get());
        if (!projectile) continue;
        const int32_t id = EntityManager::GetID(*projectile);
        // A projectile already followed is skipped, so that it is not counted twice.
        if (spawnProjectiles_.count(id)) continue;
        ++totalSpawns_;
        projectile->ProjectileDestroyed.Add(this, &Spawner::OnSpawnProjectileDestroyed);
        spawnProjectiles_[id] = Handle<BaseProjectile>(projectile);
    }
}

void Spawner::OnSpawnProjectileDestroyed(BaseProjectile* projectile) {
    for (auto it = spawnProjectiles_.begin(); it != spawnProjectiles_.end(); ++it) {
        if (it->second.get() != projectile) continue;
        projectile->ProjectileDestroyed.Remove(this, &Spawner::OnSpawnProjectileDestroyed);
        spawnProjectiles_.erase(it);
        --totalSpawns_;
        CheckAllKilled();
        // Must leave the loop here: the erased iterator is no longer valid, and the check may have
        // cleared the whole map.
        return;
    }
}

void Spawner::CleanUp() {
    // Without unsubscribing, late deaths from this cycle would be counted as kills in the next one
    // after a reset.
    for (auto& [id, health] : liveSpawns_)
        if (Health* h = health.get()) h->Died.Remove(this, &Spawner::OnMonsterDied);
    liveSpawns_.clear();
    for (auto& [id, sub] : subSpawners_)
        if (Spawner* s = sub.get()) s->SpawnerKilled.Remove(this, &Spawner::OnSubSpawnerKilled);
    subSpawners_.clear();
    for (auto& [id, projectile] : spawnProjectiles_)
        if (BaseProjectile* p = projectile.get())
            p->ProjectileDestroyed.Remove(this, &Spawner::OnSpawnProjectileDestroyed);
    spawnProjectiles_.clear();
    queue_.clear();
    pending_.reset();
    RemoveActive(entityId_);
}

void Spawner::ResetSpawner() {
    // The spawner is ready but idle after this: state stays Destroyed when coming from
    // OnAllSpawnsKilled, so a later TriggerSpawner is a real change and starts the new cycle.
    hasBeenTriggered_ = false;
    done_ = false;
    totalKilled_ = 0;
    InitializeSpawnQueue();
    SpawnerReset.Invoke(entityId_);
    Run(OnSpawnerReset);
}

void Spawner::OnAllSpawnsKilled() {
    // Cleaning up must come before the reset, because it empties the queue that the reset fills.
    // The killed event is raised last, so a listener may trigger a kept spawner again at once.
    CleanUp();
    if (KeepAlive)
        ResetSpawner();
    else
        Destroy(&sceneObject(), destroyDelay);
    RaiseSpawnerKilled();
}

void Spawner::RaiseSpawnerKilled() {
    SpawnerKilled.Invoke(entityId_);
    Run(OnSpawnerKilled);
}

void Spawner::KillSpawnerAndSpawns() {
    // Works on copies because a death comes back through OnMonsterDied, which removes entries from
    // the map. Monsters go first, so that carried spawners and projectiles released by their
    // deaths are included in the later copies.
    std::vector<Handle<Health>> live;
    for (const auto& [id, health] : liveSpawns_) live.push_back(health);
    for (const auto& health : live)
        if (Health* h = health.get()) h->Kill();
    std::vector<Handle<Spawner>> subs;
    for (const auto& [id, sub] : subSpawners_) subs.push_back(sub);
    for (const auto& sub : subs)
        if (Spawner* s = sub.get()) s->KillSpawnerAndSpawns();
    std::vector<Handle<BaseProjectile>> projectiles;
    for (const auto& [id, projectile] : spawnProjectiles_) projectiles.push_back(projectile);
    for (const auto& projectile : projectiles)
        if (BaseProjectile* p = projectile.get()) p->CancelFire();
    // Ends the cycle even with spawns still queued. If the last death has already ended it, the
    // state is the same and nothing happens.
    State(SpawnerState::Destroyed);
}

void Spawner::StopSpawning() {
    // What was queued or pending will never spawn, so it leaves the count: a stopped spawner ends
    // when the monsters already out are dead.
    totalSpawns_ -= static_cast<int32_t>(queue_.size()) + (pending_ ? 1 : 0);
    for (const SpawnData& spawn : queue_) LowerWave(spawn.SpawnWaveData);
    if (pending_) LowerWave(pending_->SpawnWaveData);
    queue_.clear();
    pending_.reset();
    // An untriggered spawner would pass the check with 0 <= 0 and be destroyed, so it is left
    // alone.
    if (hasBeenTriggered_) CheckAllKilled();
}

void Spawner::TryIssueSpawnsIncoming() {
    if (queue_.empty()) return;
    // Looks at the next queued spawn without taking it, and sends id 0 and a set duration in place
    // of this spawner's id and timer.
    SpawnsIncoming.Invoke(0, incomingDuration, queue_.front().Icon.get());
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(SpawnerState, "SpawnerState") {
    type.Values();
}

// The queue, the counts and the followed monsters are not listed, since Begin builds them anew
// from the waves.
GRAVIK_REFLECT(Spawner, "Spawner") {
    type.Base<Behaviour>()
        .Interface<IScrapCounter>()
        .Field("SpawnOnStart", &Spawner::SpawnOnStart)
        .Field("state", &Spawner::state)
        .Field("KeepAlive", &Spawner::KeepAlive)
        .Field("StartDelay", &Spawner::StartDelay)
        .Field("SpawnTime", &Spawner::SpawnTime)
        .Field("SpawnWaves", &Spawner::SpawnWaves)
        .Field("OnTriggered", &Spawner::OnTriggered)
        .Field("OnStartSpawning", &Spawner::OnStartSpawning)
        .Field("OnDoneSpawning", &Spawner::OnDoneSpawning)
        .Field("OnSpawnerKilled", &Spawner::OnSpawnerKilled)
        .Field("OnSpawnerReset", &Spawner::OnSpawnerReset)
        .Field("UseCustomDefaultSpawnLootTable", &Spawner::UseCustomDefaultSpawnLootTable)
        .Field("DefaultSpawnLootTables", &Spawner::DefaultSpawnLootTables);
}
