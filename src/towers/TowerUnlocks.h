#pragma once
#include <cstdint>
#include <vector>

#include "core/objects/SingletonAsset.h"
#include "core/objects/SingletonBehaviour.h"
#include "services/screens/GameScreen.h"
#include "services/session/GameProgress.h"
#include "shared/TowerType.h"

namespace Gravik {

class SaveFile;

// The tower that becomes available at a point of the story.
struct TowerUnlockEntry {
    GameProgress Progress;
    TowerType Tower = TowerType::None;
};

// The towers of the story in the order the designer entered them; every query keeps that order.
struct TowerUnlockSequence {
    std::vector<TowerUnlockEntry> TowerUnlocks;

    // The towers of every entry at or before the checkpoint.
    std::vector<TowerType> GetUnlockedTowersForCheckpoint(const GameProgress& progress) const;
    // The towers of every entry before the level or in it, whatever the checkpoint.
    std::vector<TowerType> GetUnlockedTowersForLevel(const GameProgress& progress) const;
    bool DoesLevelUnlockTower(const GameProgress& progress) const;
    bool DoesCheckpointUnlockTower(const GameProgress& progress) const;
    // The first entry's tower of that level (or checkpoint); None when there is none.
    TowerType GetTowerUnlockForLevel(const GameProgress& progress) const;
    TowerType GetTowerUnlockForCheckpoint(const GameProgress& progress) const;
};

// The two sequences: the full game's and demo's, and the ClassicTD edition's.
class TowerUnlockSettings : public SingletonAsset<TowerUnlockSettings> {
public:
    TowerUnlockSequence Gravik;
    TowerUnlockSequence GravikClassicTD;
};

// Brings the save in line with the story at each level scene's load: the towers due by the
// current progress unlocked, empty slots filled from them, the green stones of that place set
// and, past the very start, the boomerang and boots owned. Takes itself away in ClassicTD.
class TowerUnlockManager : public SingletonBehaviour<TowerUnlockManager> {
public:
    void OnScreenLoaded(GameScreen screen);
    // The change a level start makes to the save at its progress.
    static void ApplyLevelStart(SaveFile& file, const TowerUnlockSequence& sequence);
    // The green power stones the hero owns at that point of the story.
    static int32_t GreenPowerStonesFor(const GameProgress& progress);

    void OnDestroy() override;

protected:
    void Initialize() override;

private:
    bool subscribed = false;
};

}  // namespace Gravik
