#pragma once
#include <cstdint>

#include "app/analytics/AnalyticsData.h"
#include "combat/Health.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "services/screens/GameScreen.h"
#include "towers/Build.h"

namespace Gravik {

// Reports where and how often the hero dies, how long each checkpoint took and which levels were
// completed, as analytics events. The events stay on this machine (the engine's analytics file in
// the data folder). The counters are reset only by checkpoints and completed levels, so deaths
// before a restart count toward the level's total.
class AnalyticsManager : public engine::Behaviour {
public:
    Gravik::AnalyticsData AnalyticsData;
    engine::Handle<Gravik::Build> build;
    engine::Handle<Health> playerHealth;
    // Game time of the last subscription.
    float startTime = 0;

    void ResubscribeToAllEvents();
    void SubcribeToEvents();
    void UnsubscribeFromEvents();

    void OnTowerBuilt(int32_t entityID, int32_t towerIndex);
    void OnPlayerDied(int32_t entityID);
    void OnCheckpointReached();
    void OnLevelCompleted();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnScreenLoaded(GameScreen screen);
};

}  // namespace Gravik
