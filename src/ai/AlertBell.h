#pragma once
#include <vector>

#include "ai/Alertable.h"
#include "engine/base/Enum.h"
#include "engine/reflect/ReflectFriend.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine

namespace Gravik {

class Sensor;
class Spawner;
class SpawnerTrigger;

GRAVIK_ENUM(AlertBellType, int32_t, (Default, 0));

// A bell that an alerted character rings by walking into its sensor. Rung, it swings, wakes its
// spawners one a frame end, then its spawner triggers' spawners, announces the garrison and alerts
// the monsters in sight within alertRadius.
class AlertBell : public Alertable {
public:
    static constexpr float alertRadius = 10.0f;
    static constexpr float toggleSensorFrequency = 1.0f;

    std::vector<engine::Handle<Spawner>> Spawners;
    std::vector<engine::Handle<SpawnerTrigger>> SpawnerTriggers;

    // Its spawners, then those of its triggers and of their chained triggers, each trigger once.
    std::vector<Spawner*> GetAllSpawnersRecursive() const;
    Sensor* sensor() const { return sensor_.get(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

protected:
    void OnAlerted() override;

private:
    GRAVIK_REFLECT_FRIEND;
    engine::Routine WakeSpawners();
    void Ring(engine::SceneObject* interactor);
    void PlayAlertBellSound();

    engine::Handle<engine::Animator> animator_;
    engine::Handle<Sensor> sensor_;
    float toggleSensorTimer = 0.0f;
};

}  // namespace Gravik
