#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "scripting/IMachineAction.h"

namespace engine {
class SceneObject;
}

namespace Gravik {

class AlertBell;
class Health;
class Npc;
class Spawner;

// Watches the characters and bells on its targets (its own object when none are set): runs
// OnNpcAlerted for each watched character alerted, and OnAllClear once every alerted character is
// dead and every spawner a watched bell woke has been cleared. Disabled, it forgets all of it.
class OnAlertedInvoker : public engine::Behaviour {
public:
    MachineActionSlot OnNpcAlerted;
    MachineActionSlot OnAllClear;
    std::vector<engine::Handle<engine::SceneObject>> Targets;

    bool allClear() const { return allAlertedNpcHealths.empty() && allAlertedSpawners.empty(); }
    size_t watchedNpcCount() const { return allNpcs.size(); }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Initialize();
    void CleanUp();
    void NpcAlerted(int32_t entityId);
    void NpcDied(int32_t entityId);
    void BellAlerted(int32_t entityId);
    void SpawnerKilled(int32_t entityId);
    void TryAllClear();

    std::map<int32_t, engine::Handle<Npc>> allNpcs;
    std::map<int32_t, engine::Handle<AlertBell>> allAlertBells;
    std::map<int32_t, engine::Handle<Health>> allAlertedNpcHealths;
    std::map<int32_t, engine::Handle<Spawner>> allAlertedSpawners;
    bool hasStarted = false;
};

}  // namespace Gravik
