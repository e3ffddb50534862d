/*
 * Works out which towers are due at a point of the story and brings the save up to that point when
 * a level scene loads. The queries share two helpers over the entry list and differ only in the
 * test they pass: chapter counts before level, and level before checkpoint. The manager hooks the
 * screen event, and for a level scene it runs ApplyLevelStart inside a save edit. ApplyLevelStart
 * works only on the file and sequence it is given, so it needs no manager instance.
 */
#include "towers/TowerUnlocks.h"

#include <algorithm>

#include "engine/reflect/Reflect.h"
#include "services/screens/ScreenManager.h"
#include "services/session/SaveFileManager.h"
#include "services/settings/GravikApplicationSettings.h"

using namespace Gravik;

namespace Gravik {

namespace {
// The checkpoint is left out, so an entry at any checkpoint of the level matches.
bool SameLevel(const GameProgress& a, const GameProgress& b) {
    return a.Chapter == b.Chapter && a.Level == b.Level;
}

// Keeps the list's order and its repeats: a tower entered twice and picked twice is returned
// twice.
template <typename Pick>
std::vector<TowerType> TowersWhere(const std::vector<TowerUnlockEntry>& entries, Pick pick) {
    std::vector<TowerType> towers;
    for (const TowerUnlockEntry& entry : entries)
        if (pick(entry.Progress)) towers.push_back(entry.Tower);
    return towers;
}

// First means first in the list, which need not be the earliest point of the story.
template <typename Pick>
TowerType FirstWhere(const std::vector<TowerUnlockEntry>& entries, Pick pick) {
    auto found =
        std::ranges::find_if(entries, [&pick](const TowerUnlockEntry& e) { return pick(e.Progress); });
    return found == entries.end() ? TowerType::None : found->Tower;
}
}  // namespace

std::vector<TowerType> TowerUnlockSequence::GetUnlockedTowersForCheckpoint(const GameProgress& p) const {
    return TowersWhere(TowerUnlocks, [&p](const GameProgress& e) {
        // A later part counts only when the parts before it are equal. At chapter 2, level 1,
        // checkpoint 3, an entry at 1/9/9 passes by its chapter and 2/1/3 by its checkpoint, while
        // 2/1/4 fails.
        return e.Chapter < p.Chapter || (e.Chapter == p.Chapter && e.Level < p.Level) ||
               (SameLevel(e, p) && e.Checkpoint <= p.Checkpoint);
    });
}

std::vector<TowerType> TowerUnlockSequence::GetUnlockedTowersForLevel(const GameProgress& p) const {
    return TowersWhere(TowerUnlocks, [&p](const GameProgress& e) {
        // The level's own entries pass from its start: at 2/1/3 the entry 2/1/4 is included here,
        // though not in the checkpoint query.
        return e.Chapter < p.Chapter || (e.Chapter == p.Chapter && e.Level <= p.Level);
    });
}

bool TowerUnlockSequence::DoesLevelUnlockTower(const GameProgress& p) const {
    return std::ranges::any_of(TowerUnlocks,
                               [&p](const TowerUnlockEntry& e) { return SameLevel(e.Progress, p); });
}

bool TowerUnlockSequence::DoesCheckpointUnlockTower(const GameProgress& p) const {
    return std::ranges::any_of(TowerUnlocks, [&p](const TowerUnlockEntry& e) { return e.Progress == p; });
}

TowerType TowerUnlockSequence::GetTowerUnlockForLevel(const GameProgress& p) const {
    return FirstWhere(TowerUnlocks, [&p](const GameProgress& e) { return SameLevel(e, p); });
}

TowerType TowerUnlockSequence::GetTowerUnlockForCheckpoint(const GameProgress& p) const {
    return FirstWhere(TowerUnlocks, [&p](const GameProgress& e) { return e == p; });
}

// ---- The level start.

void TowerUnlockManager::Initialize() {
    // The base class runs first because the check below depends on its outcome. Returning early
    // leaves `subscribed` false, so OnDestroy then removes nothing.
    SingletonBehaviour<TowerUnlockManager>::Initialize();
    // A duplicate under a later managers' root is on its way out.
    if (sceneObject().IsDestroyed()) return;
    if (GravikApplicationSettings::Instance().IsGravikClassicTD()) {
        // Only this component is destroyed; the object and its other components stay.
        engine::Object::Destroy(this);
        return;
    }
    ScreenManager::ScreenLoaded.Add(this, &TowerUnlockManager::OnScreenLoaded);
    subscribed = true;
}

void TowerUnlockManager::OnDestroy() {
    if (subscribed) ScreenManager::ScreenLoaded.Remove(this, &TowerUnlockManager::OnScreenLoaded);
}

void TowerUnlockManager::OnScreenLoaded(GameScreen screen) {
    if (screen != GameScreen::LevelScene) return;
    const TowerUnlockSequence& sequence = TowerUnlockSettings::Instance().Gravik;
    // The edit runs at each level scene load, so ApplyLevelStart has to give the same result when
    // repeated at the same progress.
    SaveFileManager::Save([&sequence](Ref<SaveFile>& file) { ApplyLevelStart(file.Value, sequence); });
}

void TowerUnlockManager::ApplyLevelStart(SaveFile& file, const TowerUnlockSequence& sequence) {
    const GameProgress progress = file.CurrentProgress;
    const std::vector<TowerType> unlocked = sequence.GetUnlockedTowersForCheckpoint(progress);
    for (TowerType tower : unlocked) file.UnlockTower(tower);
    TowerType* slots[] = {&file.EquippedTower_0, &file.EquippedTower_1, &file.EquippedTower_2,
                          &file.EquippedTower_3};
    // A slot takes the tower at its own index, not the next unused one. With three towers due and
    // slots 0 and 2 empty, slot 0 gets the first and slot 2 the third; slot 3 has no tower to
    // take. Filled slots keep the player's choice.
    for (size_t k = 0; k < std::size(slots); ++k)
        if (*slots[k] == TowerType::None && unlocked.size() > k) *slots[k] = unlocked[k];
    // The count is set, not added to, so reloading a level does not pile up stones.
    file.NumGreenPowerStones = GreenPowerStonesFor(progress);
    // One part above 1 is enough: 1/1/1 grants nothing, 1/1/2 grants both. Nothing is taken away
    // when the test fails.
    if (progress.Chapter > 1 || progress.Level > 1 || progress.Checkpoint > 1) {
        file.UnlockUpgrade(UpgradeType::Hero_Boomerang);
        file.UnlockUpgrade(UpgradeType::Hero_Boots);
    }
}

int32_t TowerUnlockManager::GreenPowerStonesFor(const GameProgress& p) {
    // Settles every chapter but the first, which breaks out to the level table below. Chapters 2
    // and 3 fall to the default 6; in chapter 4, level 2 gives 6 and level 3 gives 7.
    switch (p.Chapter) {
        case 5:
            return 7;
        case 4:
            return p.Level <= 2 ? 6 : 7;
        case 6:
            return 8;
        case 1:
            break;
        default:
            return 6;
    }
    // Chapter 1 grows by checkpoint. Level 1 gives 0 at checkpoint 1, 2 at checkpoints 2 to 5 and
    // 4 from 6 on; level 2 carries on with 4 and gives 5 from checkpoint 3; level 3 and later give
    // 6.
    switch (p.Level) {
        case 0:
            return 0;
        case 1:
            return p.Checkpoint <= 1 ? 0 : p.Checkpoint <= 5 ? 2 : 4;
        case 2:
            return p.Checkpoint <= 2 ? 4 : 5;
        default:
            return 6;
    }
}

}  // namespace Gravik

GRAVIK_REFLECT(TowerUnlockEntry, "TowerUnlockEntry") {
    type.Field("Progress", &TowerUnlockEntry::Progress).Field("Tower", &TowerUnlockEntry::Tower);
}

GRAVIK_REFLECT(TowerUnlockSequence, "TowerUnlockSequence") {
    type.Field("TowerUnlocks", &TowerUnlockSequence::TowerUnlocks);
}

GRAVIK_REFLECT(TowerUnlockSettings, "TowerUnlockSettings") {
    type.Base<engine::DataAsset>()
        .Field("Gravik", &TowerUnlockSettings::Gravik)
        .Field("GravikClassicTD", &TowerUnlockSettings::GravikClassicTD);
}

// No fields are registered, since `subscribed` is only run-time state.
GRAVIK_REFLECT(TowerUnlockManager, "TowerUnlockManager") {
    type.Base<engine::Behaviour>();
}
