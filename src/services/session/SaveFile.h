#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/session/GameProgress.h"
#include "services/session/IResettable.h"
#include "shared/TowerType.h"
#include "shared/UpgradeType.h"

namespace Gravik {

class SaveData;
class TowerData;

// The player's progress: where play resumes and how far it got, what the player carries, the
// towers and upgrades owned, and two embedded texts. Fields are stored by name in this order.
class SaveFile : public IResettable {
public:
    static constexpr size_t kUpgradeCount = 120;

    std::string Version;
    GameProgress CurrentProgress;
    GameProgress UnlockedProgress;
    int32_t NumGreenPowerStones = 0;
    int32_t NumYellowPowerStones = 0;
    int32_t NumScrap = 0;
    int32_t NumGoldKeys = 0;
    int32_t NumSilverKeys = 0;
    std::optional<std::string> DialogueManagerSaveData;
    std::optional<std::string> SaveManagerSaveData;
    // '1' at the index of each owned upgrade's value; may be shorter than kUpgradeCount.
    std::optional<std::string> UnlockedUpgradesString;
    TowerType EquippedTower_0 = TowerType::None;
    TowerType EquippedTower_1 = TowerType::None;
    TowerType EquippedTower_2 = TowerType::None;
    TowerType EquippedTower_3 = TowerType::None;
    TowerFlags UnlockedTowers = TowerFlags::None;

    // The edition's starting values.
    void Reset() override;
    void Reset_Gravik();
    void Reset_GravikClassicTD();
    static SaveFile Default();

    int32_t CurrentChapter() const { return CurrentProgress.Chapter; }
    int32_t CurrentLevel() const { return CurrentProgress.Level; }
    int32_t CurrentCheckpoint() const { return CurrentProgress.Checkpoint; }
    void CurrentChapter(int32_t v) { CurrentProgress.Chapter = v; }
    void CurrentLevel(int32_t v) { CurrentProgress.Level = v; }
    void CurrentCheckpoint(int32_t v) { CurrentProgress.Checkpoint = v; }
    int32_t UnlockedChapter() const { return UnlockedProgress.Chapter; }
    int32_t UnlockedLevel() const { return UnlockedProgress.Level; }
    int32_t UnlockedCheckpoint() const { return UnlockedProgress.Checkpoint; }
    void UnlockedChapter(int32_t v) { UnlockedProgress.Chapter = v; }
    void UnlockedLevel(int32_t v) { UnlockedProgress.Level = v; }
    void UnlockedCheckpoint(int32_t v) { UnlockedProgress.Checkpoint = v; }
    void SetCurrentLevel(int32_t chapter, int32_t level, int32_t checkpoint) {
        CurrentProgress = GameProgress(chapter, level, checkpoint);
    }
    void SetUnlockedLevel(int32_t chapter, int32_t level, int32_t checkpoint) {
        UnlockedProgress = GameProgress(chapter, level, checkpoint);
    }
    bool IsCurrentLevelLastLevel() const { return CurrentProgress.IsLastLevel(); }
    std::string CurrentProgressString() const { return CurrentProgress.ToString(); }
    std::string UnlockedProgressString() const { return UnlockedProgress.ToString(); }
    bool CanIncrementCurrentLevel() const { return CurrentProgress.CanIncrementLevel(); }
    bool CanIncrementUnlockedLevel() const { return UnlockedProgress.CanIncrementLevel(); }
    bool IncrementCurrentLevel() { return CurrentProgress.IncrementLevel(); }
    bool IncrementUnlockedLevel() { return UnlockedProgress.IncrementLevel(); }

    void UnlockTower(TowerType type);
    // Slots 0 to 3; any other index sets no slot. A type other than None is unlocked either way.
    void SetEquippedTowerData(int index, TowerType type);
    void SetAllEquippedTowerData(const std::vector<TowerType>& types);
    // The data of the four slots in order; an empty slot, or a kind without data, gives none.
    std::vector<TowerData*> GetAllEquippedTowerData() const;
    // Slots 0 to 3; any other index is a programming error and gives none.
    TowerData* GetEquippedTowerData(int index) const;
    // The data of every unlocked kind, in flag order; kinds without data are left out (logged).
    std::vector<TowerData*> GetAllUnlockedTowerData() const;

    void UnlockUpgrade(UpgradeType type);
    // Never shortens the string; a value beyond its end changes nothing.
    void RemoveUpgrade(UpgradeType type);
    bool HasUpgrade(UpgradeType type) const;
    void PrintUpgrades() const;

    // The level's scene-object record held in SaveManagerSaveData; absent or empty text is an
    // empty record, and unreadable text is logged under `source` and read as an empty one.
    SaveData GetAndDeserializeSaveData(std::string_view source = "SaveFile.SaveManagerSaveData") const;
    void SetAndSerializeSaveData(const SaveData& data);
    // The JSON of an empty record, not an empty text.
    void ClearAndSerializeSaveData();

    // Puts values a hand-edited or damaged file may hold outside their ranges back to defaults:
    // tower kinds that do not exist, flags no tower owns, an upgrade string past the last upgrade.
    // True when something changed.
    bool Sanitize();
};

}  // namespace Gravik
