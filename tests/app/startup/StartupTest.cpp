/*
 * Steps a root object carrying the startup components through frames and checks what reaches the
 * screen and which root survives. Screen holds a size request until someone takes it, so the tests
 * drain it before the action they measure and then read what that action asked for. The second
 * test builds the same root twice, with a frame after each, because the first must be in place
 * before the duplicate arrives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "AppFixture.h"
#include "app/startup/PersistentManagers.h"
#include "app/startup/StartupManager.h"
#include "engine/app/Application.h"
#include "engine/render/Screen.h"
#include "services/screens/PersistentSceneUtility.h"
#include "services/settings/SettingsManager.h"

using namespace engine;
using namespace Gravik;

namespace {

class StartupTest : public AppTest {
protected:
    // Screen's display modes and size are static and outlive the fixture, so they are put back
    // here. Taking the request keeps a leftover one from being read by the next test.
    void TearDown() override {
        Screen::SetDisplay({}, {1280, 720, 60});
        (void)Screen::TakeRequest();
        Screen::SetSize(1280, 720);
        AppTest::TearDown();
    }

    SceneObject* MakeRoot() {
        SceneObject* root = Make("Managers");
        root->AddComponent<PersistentManagers>();
        root->AddComponent<StartupManager>();
        root->AddComponent<PersistentSceneUtility>();
        return root;
    }
};

// The window takes the screen's size requests; here the test does.
std::optional<std::pair<int, int>> RequestedSize() {
    auto request = Screen::TakeRequest();
    if (!request) return std::nullopt;
    return std::pair{request->width, request->height};
}

TEST_F(StartupTest, TheFirstFrameSetsTheFrameRateAndEverySettingsChangeReappliesTheResolution) {
    Screen::SetDisplay({{1024, 768, 60}, {800, 600, 60}}, {1024, 768, 60});
    // Saved before the root exists, and any request is then dropped, so the 800 by 600 seen after
    // the step comes from startup itself.
    SettingsManager::Save([](Ref<Settings>& s) { s.Value.Resolution({800, 600, 0}); });
    (void)Screen::TakeRequest();
    MakeRoot();
    Step();
    EXPECT_EQ(Application::targetFrameRate(), StartupManager::TargetFrameRate);
    EXPECT_EQ(RequestedSize(), std::pair(800, 600));

    // A change that leaves the resolution alone still asks for the stored one again.
    SettingsManager::Save([](Ref<Settings>& s) { s.Value.MusicVolume += 0.5f; });
    EXPECT_EQ(RequestedSize(), std::pair(800, 600));
}

TEST_F(StartupTest, OnlyTheFirstRootSurvivesAndTheUtilityListsThePersistentRoots) {
    SceneObject* first = MakeRoot();
    Step();
    // A Handle tests false once its object is destroyed, where a raw pointer would dangle.
    Handle<SceneObject> second(MakeRoot());
    Step();
    EXPECT_EQ(PersistentManagers::instance.get(), first);
    EXPECT_FALSE(second);  // destroyed whole
    const auto roots = PersistentSceneUtility::GetPersistentRootObjects();
    EXPECT_EQ(std::count(roots.begin(), roots.end(), first), 1);
    EXPECT_EQ(roots.size(), 1u);
    EXPECT_EQ(&StartupManager::Instance(), first->GetComponent<StartupManager>());
}

}  // namespace
