/*
 * Polls the keyboard each frame and runs a cheat for each Left Control and letter pair pressed.
 * Update is the dispatch table; the helpers above it act on the hero, the spawners and the HUD, or
 * edit the save file. The save edits are passed as functions to SaveFileManager::Save, which hands
 * them the file by Ref.
 */
#include "app/hotkeys/HotkeyManager.h"

#include "combat/Health.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "fx/FreeCameraTarget.h"
#include "services/screens/ScreenManager.h"
#include "services/session/SaveFileManager.h"
#include "services/settings/GravikApplicationSettings.h"
#include "services/settings/SettingsManager.h"
#include "shared/EntityManager.h"
#include "shared/TowerType.h"
#include "shared/UIHud.h"
#include "shared/UITowerSelectMenu.h"
#include "spawning/Spawner.h"
#include "towers/Build.h"
#include "towers/UpgradeUtility.h"

using engine::Input;
using engine::KeyCode;
using namespace Gravik;

namespace Gravik {

namespace {

// This build has no editor; only the cheat switch opens the hotkeys.
constexpr bool kIsEditor = false;
// Fits in int32_t, whose maximum is 2147483647.
constexpr int32_t kInvincibleHealth = 999999999;

// Control has to be held and the letter has to go down in this very frame, so holding both fires
// once.
bool Pressed(KeyCode key) {
    return Input::GetKey(KeyCode::LeftControl) && Input::GetKeyDown(key);
}

// Does nothing without a build or a health on the build's entity. The maximum is raised before the
// current health, so the current value does not exceed it in between.
void MakeHeroInvincible() {
    Build* build = EntityManager::Get<Build>(0);
    Health* health = build ? EntityManager::Get<Health>(*build) : nullptr;
    if (!health) return;
    health->isInvincible = true;
    health->MaxHealth = kInvincibleHealth;
    health->CurrentHealth(kInvincibleHealth);
}

// A kill that leaves the count as it was would loop for ever; each spawner gets one try.
void KillActiveSpawners() {
    // The tries are fixed from the count at the start. With three spawners that each leave the
    // list when killed, the rounds see 3, 2 and 1; index 0 stays valid because the count is above
    // zero on entry.
    for (int tries = Spawner::ActiveSpawnerCount(); tries > 0 && Spawner::ActiveSpawnerCount() > 0; --tries) {
        const int before = Spawner::ActiveSpawnerCount();
        if (Spawner* spawner = Spawner::GetActiveSpawner(0)) spawner->KillSpawnerAndSpawns();
        if (Spawner::ActiveSpawnerCount() >= before) break;
    }
}

void ToggleHudDebugView() {
    UIHud::SetHudVisible_Debug(!UIHud::IsVisible_Debug());
    // Reads the visibility whenever the view is rebuilt, not the value of this moment.
    SettingsManager::Stage(
        [](Ref<Settings>& settings) { settings.Value.ShowHealthBars = UIHud::IsVisible_Debug(); });
}

// Walks the same upgrade list as RemoveAllUpgrades, so the two cheats cover the same upgrades and
// leave others alone.
void UnlockAllUpgrades(Ref<SaveFile>& file) {
    for (UpgradeType upgrade : UpgradeUtility::GetTowerUpgrades()) file.Value.UnlockUpgrade(upgrade);
}

void RemoveAllUpgrades(Ref<SaveFile>& file) {
    for (UpgradeType upgrade : UpgradeUtility::GetTowerUpgrades()) file.Value.RemoveUpgrade(upgrade);
}

void AddResources(Ref<SaveFile>& file) {
    // The stones are set, the scrap is added: two presses starting from 100 scrap leave 6 stones
    // and 600 scrap.
    file.Value.NumGreenPowerStones = 6;
    file.Value.NumScrap += 250;
}

void UnlockAllTowers(Ref<SaveFile>& file) {
    for (TowerType type : TowerTypeX::GetTowerTypes(TowerFlags::All)) file.Value.UnlockTower(type);
}

}  // namespace

void HotkeyManager::Update() {
    // The switch is read every frame, before any key, so with cheats off no shortcut reaches its
    // action.
    if (!kIsEditor && !GravikApplicationSettings::Instance().EnableCheats) return;
    if (Pressed(KeyCode::I)) MakeHeroInvincible();
    if (Pressed(KeyCode::P)) ScreenManager::GoToNextCheckpoint();
    if (Pressed(KeyCode::L)) ScreenManager::GoToNextLevel();
    if (Pressed(KeyCode::C)) ScreenManager::GoToNextChapter();
    if (Pressed(KeyCode::F)) FreeCameraTarget::Toggle();
    if (Pressed(KeyCode::K)) KillActiveSpawners();
    if (Pressed(KeyCode::H)) ToggleHudDebugView();
    if (Pressed(KeyCode::T)) UITowerSelectMenu::Show();
    if (Pressed(KeyCode::A)) SaveFileManager::Save(UnlockAllUpgrades);
    if (Pressed(KeyCode::R)) SaveFileManager::Save(RemoveAllUpgrades);
    if (Pressed(KeyCode::S)) SaveFileManager::Save(AddResources);
    if (Pressed(KeyCode::U)) SaveFileManager::Save(UnlockAllTowers);
}

}  // namespace Gravik

GRAVIK_REFLECT(HotkeyManager, "HotkeyManager") {
    type.Base<engine::Behaviour>();
}
