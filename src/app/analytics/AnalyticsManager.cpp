/*
 * Turns hero deaths, reached checkpoints and completed levels into analytics events tagged with
 * the save's current progress. Each loaded level screen drops the old subscriptions and makes new
 * ones, because the hero's build and health are looked up per level. The death handler raises two
 * counters, which the checkpoint and completion handlers send and then clear.
 */
#include "app/analytics/AnalyticsManager.h"

#include <string>

#include "engine/analytics/Analytics.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Time.h"
#include "scripting/CheckpointTrigger.h"
#include "scripting/ExitTrigger.h"
#include "services/screens/ScreenManager.h"
#include "services/session/SaveFileManager.h"
#include "shared/EntityManager.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

namespace {

// The save view's current progress as sent: "<chapter>.<level>.<checkpoint>".
std::string Progress() {
    return SaveFileManager::ReadOnlyState().CurrentProgressString();
}

// The progress is read at the moment of sending: at chapter 2, level 1, checkpoint 3, a death
// sends "PlayerDeath:2.1.3:Postion_x" with the coordinate as its value.
void Design(const std::string& prefix, const char* suffix, float value) {
    Analytics::DesignEvent(prefix + ":" + Progress() + ":" + suffix, value);
}

}  // namespace

void AnalyticsManager::Awake() {
    Analytics::Initialize();
    // A component disabled at this moment does not listen for screens, so loading a level
    // subscribes it to nothing.
    if (enabled()) ScreenManager::ScreenLoaded.Add(this, &AnalyticsManager::OnScreenLoaded);
}

void AnalyticsManager::OnDestroy() {
    UnsubscribeFromEvents();
    ScreenManager::ScreenLoaded.Remove(this, &AnalyticsManager::OnScreenLoaded);
}

void AnalyticsManager::OnScreenLoaded(GameScreen screen) {
    if (screen == GameScreen::LevelScene) ResubscribeToAllEvents();
}

void AnalyticsManager::ResubscribeToAllEvents() {
    // Has to come first: the removal needs the old build and health handles, which subscribing
    // overwrites, and the checkpoint and exit events are shared by all levels, so their earlier
    // handlers would still be attached.
    UnsubscribeFromEvents();
    SubcribeToEvents();
}

// A level without a hero still reports checkpoints and its completion; only deaths go unheard.
void AnalyticsManager::SubcribeToEvents() {
    startTime = Time::time();
    build = EntityManager::Get<Gravik::Build>(0);
    // The health is taken from the build's own entity, so a missing build also means no health.
    playerHealth = build ? EntityManager::Get<Health>(*build) : nullptr;
    // Every level should have a hero; saying so once a run is enough.
    static bool heroMissingReported = false;
    if (!playerHealth && !heroMissingReported) {
        heroMissingReported = true;
        Log::Warning(
            "AnalyticsManager: no hero with a build and a health in this level; deaths are not reported");
    }
    if (build) build->TowerBuilt.Add(this, &AnalyticsManager::OnTowerBuilt);
    if (playerHealth) playerHealth->Died.Add(this, &AnalyticsManager::OnPlayerDied);
    CheckpointTrigger::CheckpointReached.Add(this, &AnalyticsManager::OnCheckpointReached);
    ExitTrigger::LevelCompleted.Add(this, &AnalyticsManager::OnLevelCompleted);
}

void AnalyticsManager::UnsubscribeFromEvents() {
    if (build) build->TowerBuilt.Remove(this, &AnalyticsManager::OnTowerBuilt);
    if (playerHealth) playerHealth->Died.Remove(this, &AnalyticsManager::OnPlayerDied);
    CheckpointTrigger::CheckpointReached.Remove(this, &AnalyticsManager::OnCheckpointReached);
    ExitTrigger::LevelCompleted.Remove(this, &AnalyticsManager::OnLevelCompleted);
}

void AnalyticsManager::OnTowerBuilt(int32_t, int32_t) {}

void AnalyticsManager::OnPlayerDied(int32_t) {
    const float now = Time::time();
    // Falls back to the zero position when the health handle no longer resolves, so the event is
    // sent in either case.
    const Vector3 position = playerHealth ? playerHealth->transform().position() : Vector3{};
    Design("PlayerDeath", "Postion_x", position.x);
    Design("PlayerDeath", "Postion_y", position.y);
    // The counter still excludes the present death: the first one after a checkpoint finds 0 and
    // sends only the position, the second finds 1 and sends this event too.
    if (AnalyticsData.DeathsSinceLastCheckpoint >= 1)
        Design("PlayerDeath", "TimeBetweenDeaths", now - startTime);
    AnalyticsData.DeathsSinceLastCheckpoint += 1;
    AnalyticsData.TotalDeathsInLevel += 1;
}

void AnalyticsManager::OnCheckpointReached() {
    const float now = Time::time();
    Design("CheckpointProgress", "DeathsSinceLastCheckpoint",
           static_cast<float>(AnalyticsData.DeathsSinceLastCheckpoint));
    Design("CheckpointProgress", "TimeSpentInCheckpoint", now);
    // Cleared only after it was sent, while the level's total runs on: two deaths before a
    // checkpoint and one after it report 2 here and 3 on completion.
    AnalyticsData.DeathsSinceLastCheckpoint = 0;
}

void AnalyticsManager::OnLevelCompleted() {
    const float now = Time::time();
    // This event names the level number alone; the chapter and checkpoint appear only in the two
    // design events that follow.
    Analytics::ProgressionEvent(ProgressionStatus::Complete,
                                std::to_string(SaveFileManager::ReadOnlyState().CurrentLevel()));
    Design("LevelProgress", "TotalDeathsinLevel", static_cast<float>(AnalyticsData.TotalDeathsInLevel));
    Design("LevelProgress", "TimeSpentInLastCheckpoint", now);
    AnalyticsData.DeathsSinceLastCheckpoint = 0;
    AnalyticsData.TotalDeathsInLevel = 0;
}

}  // namespace Gravik

GRAVIK_REFLECT(AnalyticsData, "AnalyticsData") {
    type.Field("DeathsSinceLastCheckpoint", &AnalyticsData::DeathsSinceLastCheckpoint)
        .Field("TotalDeathsInLevel", &AnalyticsData::TotalDeathsInLevel);
}

// Only the counters are registered as a field; the handles and the start time are set again with
// each subscription.
GRAVIK_REFLECT(AnalyticsManager, "AnalyticsManager") {
    type.Base<Behaviour>().Field("AnalyticsData", &AnalyticsManager::AnalyticsData);
}
