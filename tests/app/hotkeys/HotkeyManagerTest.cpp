/*
 * Presses the debug key combinations and checks what each leaves in the save file, the settings,
 * the hero or the HUD. The cheat switch sits in the shared application settings, so SetUp turns it
 * on and TearDown turns it off for the tests that follow. Committed changes are read through
 * OnDisk, which loads the file again; staged ones are read from ReadOnlyState, with FileExist
 * showing that nothing was written.
 */
#include <gtest/gtest.h>

#include "InputAppFixture.h"
#include "app/hotkeys/HotkeyManager.h"
#include "combat/Health.h"
#include "services/screens/ScreenManager.h"
#include "shared/EntityID.h"
#include "shared/EntityManager.h"
#include "shared/UIHud.h"
#include "towers/Build.h"

using engine::KeyCode;

using namespace Gravik;

class HotkeyManagerTest : public InputAppTest {
protected:
    void SetUp() override {
        InputAppTest::SetUp();
        Make("Managers")->AddComponent<HotkeyManager>();
        SetCheats(true);
    }
    void TearDown() override {
        SetCheats(false);
        InputAppTest::TearDown();
    }
    static void SetCheats(bool on) { GravikApplicationSettings::Instance().EnableCheats = on; }

    // What the save file holds, read past anything staged or cached.
    static SaveFile OnDisk() {
        SaveFileManager::Load();
        return SaveFileManager::ReadOnlyState();
    }
};

TEST_F(HotkeyManagerTest, ResourcesAreCommittedAtOnceAndAddUpPerPress) {
    CtrlPress(KeyCode::S);
    CtrlPress(KeyCode::S);
    EXPECT_TRUE(SaveFileManager::FileExist(SaveFileManager::DefaultFileId));
    const SaveFile saved = OnDisk();
    // Two presses at 3 stones and 250 scrap each.
    EXPECT_EQ(saved.NumGreenPowerStones, 6);
    EXPECT_EQ(saved.NumScrap, 500);
}

// Two separate guards: first the bare key with cheats on, then left control with cheats off.
TEST_F(HotkeyManagerTest, NothingHappensWithoutCheatsOrWithoutLeftControl) {
    Key(KeyCode::S, true);
    Step();
    Key(KeyCode::S, false);
    Step();
    SetCheats(false);
    for (KeyCode key : {KeyCode::S, KeyCode::U, KeyCode::A, KeyCode::H}) CtrlPress(key);
    EXPECT_FALSE(SaveFileManager::FileExist(SaveFileManager::DefaultFileId));
    // The missing file rules out a commit; the unchanged state also rules out a staged change.
    EXPECT_EQ(SaveFileManager::ReadOnlyState().NumScrap, 0);
    EXPECT_TRUE(UIHud::IsVisible_Debug());
    EXPECT_TRUE(SettingsManager::ReadOnlyState().ShowHealthBars);
}

TEST_F(HotkeyManagerTest, UpgradesAndTowersUnlockAndUpgradesGoAgain) {
    CtrlPress(KeyCode::A);
    std::string upgrades = OnDisk().UnlockedUpgradesString.value_or("");
    // The string holds one character per upgrade. An unset string reads as empty and fails the
    // comparison.
    EXPECT_EQ(upgrades, std::string(112, '1')) << "every tower upgrade, no hero upgrade";

    CtrlPress(KeyCode::R);
    upgrades = OnDisk().UnlockedUpgradesString.value_or("");
    // Taking upgrades away writes zeros and keeps the length of 112, rather than emptying the
    // string.
    EXPECT_EQ(upgrades, std::string(112, '0'));

    CtrlPress(KeyCode::U);
    EXPECT_EQ(static_cast<int32_t>(OnDisk().UnlockedTowers), 0xFFFF) << "all sixteen kinds";
}

TEST_F(HotkeyManagerTest, TheHeroBecomesInvincible) {
    engine::SceneObject* hero = Make("Hero");
    hero->AddComponent<EntityID>()->ID = 0;
    hero->AddComponent<Build>();
    Health* health = hero->AddComponent<Health>();
    health->MaxHealth = 10;
    // Starting at 3 of 10 shows that the key raises current health along with the maximum, not
    // just the flag.
    health->CurrentHealth(3);

    CtrlPress(KeyCode::I);
    EXPECT_TRUE(health->isInvincible);
    EXPECT_EQ(health->MaxHealth, 999999999);
    EXPECT_EQ(health->CurrentHealth(), 999999999);
}

// The staged change reads the HUD's visibility each time the view is rebuilt.
TEST_F(HotkeyManagerTest, TheHudSwitchStagesHealthBarsThatFollowTheHud) {
    CtrlPress(KeyCode::H);
    EXPECT_FALSE(UIHud::IsVisible_Debug());
    EXPECT_FALSE(SettingsManager::ReadOnlyState().ShowHealthBars);
    EXPECT_FALSE(SettingsManager::FileExist(SettingsManager::DefaultFileId)) << "only staged";

    UIHud::SetHudVisible_Debug(true);
    // An empty change is enough to rebuild the view. The change staged by the key then runs again
    // and finds the HUD visible, so the bars return without another press; a value captured at the
    // press would still be false.
    SettingsManager::Stage([](Ref<Settings>&) {});
    EXPECT_TRUE(SettingsManager::ReadOnlyState().ShowHealthBars);
}

TEST_F(HotkeyManagerTest, TheNextChapterKeyCommitsTheChapterBeforeTheLoad) {
    LoadSceneJson(R"({"objects":[{"name":"PersistentManagers","components":[{"type":"PersistentManagers"},
        {"type":"ScreenManager"}],"children":[{"name":"RoutineManager","components":[{"type":"RoutineManager"}]}]}]})",
                  "MainMenuScene");
    // Lets the scene's own start-up finish, so that the key is pressed with no load running.
    StepSeconds(1.0f);
    ASSERT_FALSE(ScreenManager::IsLoading());
    SaveFileManager::Save([](Ref<SaveFile>& f) { f.Value.SetCurrentLevel(1, 2, 1); });
    CtrlPress(KeyCode::C);
    // From 1.2.1 the chapter goes up by one, the level returns to 1 and the last number to 0. The
    // file is read without waiting for the load to finish.
    EXPECT_EQ(OnDisk().CurrentProgressString(), "2.1.0");
}
