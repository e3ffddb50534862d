#pragma once
#include "engine/scene/Behaviour.h"
#include "spawning/SpawnWaveData.h"

namespace Gravik {

// Marks a battle area: the pool is sized for the largest need of one area. Only areas with IsArea
// count.
class BattleStats : public engine::Behaviour {
public:
    bool IsArea = false;
    SpawnWaveStats Stats;

    // The sum of the statistics of every active spawner on this object and below it.
    void UpdateStats();
};

}  // namespace Gravik
