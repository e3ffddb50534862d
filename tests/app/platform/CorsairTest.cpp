/*
 * Shows that the Corsair facade does nothing for the inputs tried and that its manager component
 * takes itself away in its first frame. What still works is the manager's biomeState, a record set
 * from the level's chapter or by a state machine action. It lives on the instance, and Instance()
 * makes a manager when there is none, so a test has to read the record before it steps a frame.
 */
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "app/platform/CorsairManager.h"
#include "app/platform/SetCorsairState.h"
#include "services/peripherals/Corsair.h"
#include "services/screens/ScreenManager.h"

using namespace Gravik;

using namespace CorsairBridge;
using CorsairGame::CorsairManager;

TEST(CorsairFacadeTest, EveryCallFailsQuietlyWhateverItIsGiven) {
    // The arguments run from an empty name to an unknown one, with a key cast from -7 and the
    // lowest 32-bit value for the progress bar. The answer must not depend on any of them.
    for (const char* name : {"", "SDKL_Injured", "GRVK_Build", "no such name"}) {
        EXPECT_FALSE(Corsair::CgSdkSetState(name));
        EXPECT_FALSE(Corsair::CgSdkClearState(name));
        EXPECT_FALSE(Corsair::CgSdkSetStateWithKey(name, CgSdkLedId::CgSdkLK_Escape));
        EXPECT_FALSE(Corsair::CgSdkClearStateWithKey(name, CgSdkLedId::CgSdkLI_Invalid));
        EXPECT_FALSE(Corsair::CgSdkSetEvent(name));
        EXPECT_FALSE(Corsair::CgSdkSetEventWithKey(name, static_cast<CgSdkLedId>(-7)));
        EXPECT_FALSE(Corsair::CgSdkShowProgressBar(name));
        EXPECT_FALSE(Corsair::CgSdkSetProgressBarValue(name, INT32_MIN));
        EXPECT_FALSE(Corsair::CgSdkHideProgressBar(name));
        EXPECT_FALSE(Corsair::CgSdkSetGame(name));
    }
    EXPECT_FALSE(Corsair::CgSdkClearAllStates());
    EXPECT_FALSE(Corsair::CgSdkClearAllEvents());
    EXPECT_FALSE(Corsair::CgSdkRequestControl());
    EXPECT_FALSE(Corsair::CgSdkReleaseControl());
    Corsair::LogLastError();
    // The last error stays at success even though the calls above returned false, so it cannot
    // tell a caller why a call failed.
    EXPECT_EQ(Corsair::CgSdkGetLastError(), CgSdkError::CgSdkE_Success);

    const CgSdkProtocolDetails details = Corsair::CgSdkPerformProtocolHandshake();
    EXPECT_EQ(details.sdkVersion, "");
    EXPECT_EQ(details.serverVersion, "");
    EXPECT_EQ(details.sdkProtocolVersion, 0);
    EXPECT_EQ(details.serverProtocolVersion, 0);
    EXPECT_FALSE(details.breakingChanges);
}

class CorsairManagerTest : public AppTest {};

TEST_F(CorsairManagerTest, RemovesItselfInItsFirstFrameAndKeepsItsObject) {
    engine::SceneObject* root = Make("Managers");
    root->AddComponent<CorsairManager>();
    EXPECT_TRUE(CorsairManager::HasInstance());
    Step();
    // The component alone is removed. The object it sat on stays, so other components on the same
    // root are not lost with it.
    EXPECT_FALSE(CorsairManager::HasInstance());
    EXPECT_EQ(root->GetComponent<CorsairManager>(), nullptr);
    EXPECT_FALSE(root->IsDestroyed());
    EXPECT_FALSE(CorsairManager::Initialized());
}

// With no state given, SetBiomeState goes by the chapter in the scene's name:
// "Level2.3Scene_The_Bridge" is chapter 2 and gives "SDKL_EnvDarkRed", whatever follows the
// number. Chapters 0 and 7 have no biome and give no value.
TEST_F(CorsairManagerTest, WithoutAStateALevelRecordsItsChaptersBiome) {
    struct Case {
        const char* scene;
        std::optional<std::string> state;
    };
    const Case cases[] = {
        {"Level1.1Scene", "SDKL_EnvAutumn"},   {"Level2.3Scene_The_Bridge", "SDKL_EnvDarkRed"},
        {"Level3.2Scene", "SDKL_EnvDarkGrey"}, {"Level4.1Scene", "SDKL_EnvDarkBlue"},
        {"Level5.1Scene", "SDKL_Crimson"},     {"Level6.4Scene", "SDKL_EnvSand"},
        {"Level7.1Scene", std::nullopt},       {"Level0.1Scene", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        engine::Scene& level = EnterScene(c.scene);
        // A manager lives for one frame, so each level gets its own.
        CorsairManager& manager = CorsairManager::Instance();
        // A leftover value shows that a chapter without a biome clears the record and does not
        // just leave it alone.
        manager.biomeState = "stale";
        manager.SetBiomeState(std::nullopt);
        EXPECT_EQ(manager.biomeState, c.state);
        engine::SceneManager::UnloadSceneAsync(level);
        Step();
    }
}

// It is gone before any later scene loads, so a screen load finds nobody listening.
TEST_F(CorsairManagerTest, AScreenLoadAfterItsFirstFrameReachesNoManager) {
    Make("Corsair")->AddComponent<CorsairManager>();
    Step();
    EnterScene("Level2.1Scene");
    ScreenManager::ScreenLoaded.Invoke(GameScreen::LevelScene);
    Step();
    // Asked with HasInstance, because Instance would create the very manager whose absence is
    // being checked.
    EXPECT_FALSE(CorsairManager::HasInstance());
}

// No frame is stepped here, so the manager made by the first action lives through all three scenes
// and carries its record from one to the next.
TEST_F(CorsairManagerTest, TheMachineActionRecordsItsStateOnlyInALevel) {
    SetCorsairState* action = Make("Action")->AddComponent<SetCorsairState>();
    action->State = "SDKL_EnvSand";

    EnterScene("MainMenuScene");
    action->DoAction();
    ASSERT_TRUE(CorsairManager::HasInstance()) << "the action makes a manager when none exists";
    EXPECT_EQ(CorsairManager::Instance().biomeState, std::nullopt);

    EnterScene("Level1.2Scene");
    action->DoAction();
    EXPECT_EQ(CorsairManager::Instance().biomeState, std::optional<std::string>("SDKL_EnvSand"));

    EnterScene("LevelSelectScene");
    action->State = "SDKL_Crimson";
    action->DoAction();
    EXPECT_EQ(CorsairManager::Instance().biomeState, std::optional<std::string>("SDKL_EnvSand"))
        << "outside a level the state stays as it was";
}
