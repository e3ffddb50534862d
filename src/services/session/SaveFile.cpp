/*
 * Holds the rules of the progress record: its starting values for the running edition, the four
 * tower slots, the unlocked towers and upgrades, and the nested save data kept as JSON text.
 * Towers are unlocked as bit flags, upgrades as a string with one '0' or '1' per upgrade value.
 * The methods change the record in memory only; the session that owns it writes the file from the
 * fields registered at the end. Sanitize is meant to run after decoding, before the values are
 * used.
 */
#include "services/session/SaveFile.h"

#include "engine/base/Assert.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "services/data/TowerData.h"
#include "services/saving/SaveData.h"
#include "services/settings/GravikApplicationSettings.h"

using namespace Gravik;

namespace Gravik {

void SaveFile::Reset() {
    if (GravikApplicationSettings::Instance().IsGravikOrGravikPrologue())
        Reset_Gravik();
    else
        Reset_GravikClassicTD();
}

// Sets only what differs from a zero-initialised record, so it does not clear a used one. Progress
// starts at level 0, from which IncrementLevel moves to 1.1 when that level exists.
void SaveFile::Reset_Gravik() {
    Version = GravikApplicationSettings::Instance().Version;
    CurrentProgress = GameProgress(1, 0, 0);
    UnlockedProgress = GameProgress(1, 0, 0);
}

// The slots are assigned directly, which unlocks nothing, so both towers need their own
// UnlockTower calls. The unlocks add to what is there, so this too expects a fresh record.
void SaveFile::Reset_GravikClassicTD() {
    Version = GravikApplicationSettings::Instance().Version;
    CurrentProgress = GameProgress(1, 1, 0);
    UnlockedProgress = GameProgress(1, 1, 0);
    NumGreenPowerStones = 30;
    EquippedTower_0 = TowerType::SpinbladeTurret;
    EquippedTower_1 = TowerType::CrossbowTurret;
    UnlockTower(TowerType::SpinbladeTurret);
    UnlockTower(TowerType::CrossbowTurret);
    UnlockUpgrade(UpgradeType::Hero_Boomerang);
    UnlockUpgrade(UpgradeType::Hero_Boots);
}

// The result has four entries in slot order, with null for an empty slot, so a position in it is
// the slot index that GetEquippedTowerData uses.
std::vector<TowerData*> SaveFile::GetAllEquippedTowerData() const {
    std::vector<TowerData*> slots;
    for (TowerType type : {EquippedTower_0, EquippedTower_1, EquippedTower_2, EquippedTower_3})
        slots.push_back(type == TowerType::None ? nullptr : TowerUtility::Instance().GetData(type));
    return slots;
}

TowerData* SaveFile::GetEquippedTowerData(int index) const {
    if (!GRAVIK_ASSERT(index >= 0 && index < 4,
                       "SaveFile::GetEquippedTowerData: the slot index must be 0 to 3"))
        return nullptr;
    return GetAllEquippedTowerData()[static_cast<size_t>(index)];
}

// Types without data are left out, so the list holds no null and its positions carry no meaning.
std::vector<TowerData*> SaveFile::GetAllUnlockedTowerData() const {
    std::vector<TowerData*> unlocked;
    for (TowerType type : TowerTypeX::GetTowerTypes(UnlockedTowers))
        if (TowerData* data = TowerUtility::Instance().GetData(type)) unlocked.push_back(data);
    return unlocked;
}

SaveFile SaveFile::Default() {
    SaveFile file;
    file.Reset();
    return file;
}

void SaveFile::UnlockTower(TowerType type) {
    UnlockedTowers = TowerTypeX::WithTower(UnlockedTowers, type);
}

void SaveFile::SetEquippedTowerData(int index, TowerType type) {
    switch (index) {
        case 0:
            EquippedTower_0 = type;
            break;
        case 1:
            EquippedTower_1 = type;
            break;
        case 2:
            EquippedTower_2 = type;
            break;
        case 3:
            EquippedTower_3 = type;
            break;
        default:
            break;
    }
    // Keeps an equipped tower unlocked as well. None just empties the slot, and the tower that was
    // replaced stays unlocked.
    if (type != TowerType::None) UnlockTower(type);
}

// A shorter list leaves the remaining slots as they are: two entries change slots 0 and 1 only.
void SaveFile::SetAllEquippedTowerData(const std::vector<TowerType>& types) {
    for (size_t i = 0; i < types.size(); ++i) SetEquippedTowerData(static_cast<int>(i), types[i]);
}

// The enum value is the position in the string, which grows with '0' as needed: unlocking value 3
// turns an absent string into "0001", and value 5 then makes it "000101". Renumbering the enum
// would change what existing saves mean.
void SaveFile::UnlockUpgrade(UpgradeType type) {
    std::string& text = UnlockedUpgradesString.emplace(UnlockedUpgradesString.value_or(""));
    const size_t index = static_cast<size_t>(type);
    if (text.size() <= index) text.resize(index + 1, '0');
    text[index] = '1';
}

// The string is never shortened, and a position past its end already counts as locked. An absent
// string becomes an empty one.
void SaveFile::RemoveUpgrade(UpgradeType type) {
    std::string& text = UnlockedUpgradesString.emplace(UnlockedUpgradesString.value_or(""));
    const size_t index = static_cast<size_t>(type);
    if (index < text.size()) text[index] = '0';
}

bool SaveFile::HasUpgrade(UpgradeType type) const {
    const size_t index = static_cast<size_t>(type);
    return UnlockedUpgradesString && index < UnlockedUpgradesString->size() &&
           (*UnlockedUpgradesString)[index] == '1';
}

void SaveFile::PrintUpgrades() const {
    if (!UnlockedUpgradesString || UnlockedUpgradesString->empty()) {
        engine::Log::Info("No upgrades.");
        return;
    }
    const engine::TypeInfo* names = engine::TypeRegistry::Find<UpgradeType>();
    std::string text = "Upgrades:\n";
    for (size_t i = 0; i < UnlockedUpgradesString->size(); ++i) {
        if ((*UnlockedUpgradesString)[i] != '1') continue;
        // Falls back to the number when the enum is not registered or has no name for the value.
        const std::string* name = names ? names->NameOf(static_cast<int64_t>(i)) : nullptr;
        text += engine::Format(" - {0}\n", name ? *name : std::to_string(i));
    }
    engine::Log::Info(text);
}

// Absent or empty text means nothing was stored yet, so it gives a default SaveData without
// reaching the parser.
SaveData SaveFile::GetAndDeserializeSaveData(std::string_view source) const {
    if (!SaveManagerSaveData || SaveManagerSaveData->empty()) return SaveData{};
    return SaveData::FromJson(*SaveManagerSaveData, source);
}

void SaveFile::SetAndSerializeSaveData(const SaveData& data) {
    SaveManagerSaveData = data.ToJson();
}

// Stores the JSON of a default SaveData instead of dropping the text, so the field is set
// afterwards.
void SaveFile::ClearAndSerializeSaveData() {
    SetAndSerializeSaveData(SaveData{});
}

// Answers true when something was changed, which BaseSession uses to log a warning after a load. A
// second call in a row answers false.
bool SaveFile::Sanitize() {
    bool changed = false;
    constexpr auto kLastTower = static_cast<int32_t>(TowerType::ScattershotTurret);
    for (TowerType* slot : {&EquippedTower_0, &EquippedTower_1, &EquippedTower_2, &EquippedTower_3}) {
        const auto value = static_cast<int32_t>(*slot);
        if (value < 0 || value > kLastTower) {
            *slot = TowerType::None;
            changed = true;
        }
    }
    // The mask has as many low bits as the last tower's value: were that 3, it would be 7, and
    // flags 13 would be cut to 5.
    constexpr int32_t kTowerBits = (1 << kLastTower) - 1;
    if (const auto flags = static_cast<int32_t>(UnlockedTowers); (flags & ~kTowerBits) != 0) {
        UnlockedTowers = static_cast<TowerFlags>(flags & kTowerBits);
        changed = true;
    }
    // Only excess length is cut; a shorter string is valid, since HasUpgrade reads missing
    // positions as locked.
    if (UnlockedUpgradesString && UnlockedUpgradesString->size() > kUpgradeCount) {
        UnlockedUpgradesString->resize(kUpgradeCount);
        changed = true;
    }
    return changed;
}

}  // namespace Gravik

// A new member has to be listed here as well to be part of the registered record. Files saved
// before it existed then load with the value Reset gives it.
GRAVIK_REFLECT(SaveFile, "SaveFile") {
    type.Field("Version", &SaveFile::Version)
        .Field("CurrentProgress", &SaveFile::CurrentProgress)
        .Field("UnlockedProgress", &SaveFile::UnlockedProgress)
        .Field("NumGreenPowerStones", &SaveFile::NumGreenPowerStones)
        .Field("NumYellowPowerStones", &SaveFile::NumYellowPowerStones)
        .Field("NumScrap", &SaveFile::NumScrap)
        .Field("NumGoldKeys", &SaveFile::NumGoldKeys)
        .Field("NumSilverKeys", &SaveFile::NumSilverKeys)
        .Field("DialogueManagerSaveData", &SaveFile::DialogueManagerSaveData)
        .Field("SaveManagerSaveData", &SaveFile::SaveManagerSaveData)
        .Field("UnlockedUpgradesString", &SaveFile::UnlockedUpgradesString)
        .Field("EquippedTower_0", &SaveFile::EquippedTower_0)
        .Field("EquippedTower_1", &SaveFile::EquippedTower_1)
        .Field("EquippedTower_2", &SaveFile::EquippedTower_2)
        .Field("EquippedTower_3", &SaveFile::EquippedTower_3)
        .Field("UnlockedTowers", &SaveFile::UnlockedTowers);
}
