/*
 * Drives the touch controls by calling their handlers directly and stepping frames, then checks
 * the events raised, the dash, the pause and what the tutorial does to the save. The touch tests
 * use a fixed frame of 0.125 s, so an expected event string can be counted out frame by frame. The
 * time scale is global, so a test that stops time sets it back to 1.
 */
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "app/platform/MobileDash.h"
#include "app/platform/MobilePause.h"
#include "app/platform/MobileTouch.h"
#include "app/screens/PauseGame.h"
#include "app/screens/Tutorial.h"
#include "engine/scene/Time.h"
#include "engine/ui/Views.h"
#include "services/input/InputManager.h"
#include "shared/EntityManager.h"

using engine::Time;

using namespace Gravik;

class MobileTouchTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Presses start at time 0: the first is a touch however early it comes.
        SetFrameDelta(0.125f);
        touch = Make("Touch")->AddComponent<MobileTouch>();
        // Each event adds its own letter to seen, so one string shows both the order and the
        // number of events.
        for (auto [event, mark] : {std::pair{&touch->OnTouch, 'T'},
                                   {&touch->OnHold, 'H'},
                                   {&touch->OnRelease, 'R'},
                                   {&touch->OnDoubleTap, '2'}})
            event->Add([this, mark = mark] { seen += mark; });
    }
    void Down() { touch->OnPointerDown({}); }
    void Up() { touch->OnPointerUp({}); }

    MobileTouch* touch = nullptr;
    std::string seen;
};

// With a limit of 0.3 s, the frames at 0.125 and 0.25 s raise touch and those at 0.375 and 0.5 s
// raise hold in its place. The release then adds the R; the press itself adds nothing.
TEST_F(MobileTouchTest, ATouchRaisesOneEventAFrameAndHoldsOnceLongEnough) {
    touch->DurationForHoldToTrigger = 0.3f;
    Down();
    EXPECT_TRUE(touch->Touching);
    Step(4);
    Up();
    EXPECT_EQ(seen, "TTHHR");
    EXPECT_FALSE(touch->Touching);
    Step(2);
    EXPECT_EQ(seen, "TTHHR");
}

TEST_F(MobileTouchTest, ASecondPressJustAfterTheFirstIsADoubleTap) {
    Down();
    Up();
    Step(1);  // 0.125 s later
    Down();
    // The first tap was let go before a frame had run, so it left a release but no touch.
    EXPECT_EQ(seen, "R2");
    EXPECT_FALSE(touch->Touching) << "a double tap starts no touch";
    // The wait is counted from the double tap at 0.125 s to 0.375 s. The limit is exclusive, so a
    // gap of 0.25 s is already too long for a double tap.
    Step(2);  // exactly 0.25 s after the last press: a normal press
    Down();
    Step(1);
    EXPECT_EQ(seen, "R2T");
}

// Time stands still, so the gap between presses is zero and a touch never grows old enough to
// hold. The first press gives ten T and an R; the second gives a 2, and its release still raises
// an R.
TEST_F(MobileTouchTest, WhilePausedEveryLaterPressIsADoubleTapAndNoTouchHolds) {
    touch->DurationForHoldToTrigger = 0.3f;
    Time::SetTimeScale(0);
    Down();
    Step(10);
    Up();
    Down();
    Up();
    Time::SetTimeScale(1);
    EXPECT_EQ(seen, std::string(10, 'T') + "R2R");
}

TEST_F(MobileTouchTest, LeavingTheColliderEndsTheTouchWithoutARelease) {
    touch->OnMouseDown();
    Step(1);
    touch->OnMouseExit();
    Step(1);
    // This press comes 0.25 s after the first, just late enough not to be a double tap. OnMouseUp
    // ends the touch silently, unlike OnPointerUp.
    touch->OnMouseDown();
    Step(3);
    touch->OnMouseUp();
    Step(1);
    EXPECT_EQ(seen, "TTTT") << "one frame, then three, and no release";
}

// Records the dashes asked of the hero's movement.
class DashRecorder : public Movement {
public:
    std::vector<engine::Vector3> dashes;
    void Dash(engine::Vector3 direction) override { dashes.push_back(direction); }
};

TEST_F(AppTest, TheDashButtonDashesTheWayTheHeroFacesOnlyWhileItMay) {
    DashRecorder* movement = Make("Hero")->AddComponent<DashRecorder>();
    movement->Facing = {1, 0, 0};
    MobileDash* button = Make("Dash")->AddComponent<MobileDash>();
    Step();

    button->Dash();
    InputManager::IsGameplayInputEnabled(false);  // a conversation
    button->Dash();
    InputManager::IsGameplayInputEnabled(true);
    movement->IsDashEnabled = false;
    button->Dash();
    // Three presses give one dash: the second falls while gameplay input is off, the third while
    // the hero's own dash is disabled.
    EXPECT_EQ(movement->dashes, std::vector<engine::Vector3>{engine::Vector3(1, 0, 0)});
}

TEST_F(AppTest, TheTutorialAtCheckpointZeroStartsFromAFreshSaveAndLaterKeepsIt) {
    struct Case {
        int checkpoint;
        bool fresh;
    };
    for (const Case c : {Case{0, true}, Case{2, false}}) {
        SCOPED_TRACE(c.checkpoint);
        SaveFileManager::Save([&](Ref<SaveFile>& f) {
            f.Value.SetCurrentLevel(1, 1, c.checkpoint);
            f.Value.NumScrap = 40;
        });
        // Writes a second save under the restart id and then returns to the default file, so the
        // tutorial's effect on each can be told apart.
        SaveFileManager::SetFileId(SaveFileManager::RetartSaveFileId());
        SaveFileManager::Save();
        SaveFileManager::UseDefaultFile();
        // One scrap staged on top of the 40 saved makes a kept save read 41 and a fresh one 0.
        SaveFileManager::Stage([](Ref<SaveFile>& f) { f.Value.NumScrap += 1; });

        Make("Tutorial")->AddComponent<Tutorial>();
        EXPECT_EQ(SaveFileManager::FileExist("__default.1-1"), !c.fresh);
        EXPECT_EQ(SaveFileManager::ReadOnlyState().NumScrap, c.fresh ? 0 : 41);
        SaveFileManager::Load();
        EXPECT_EQ(SaveFileManager::ReadOnlyState().CurrentCheckpoint(), c.fresh ? 0 : c.checkpoint);
    }
}

TEST_F(AppTest, ThePauseButtonPausesWithThePauseMenuAndWithoutAControllerDoesNothing) {
    MobilePause* button = Make("Pause button")->AddComponent<MobilePause>();
    button->ShowPauseMenu();  // no controller yet
    Step();
    EXPECT_EQ(Time::timeScale(), 1.0f);

    Make("Pause")->AddComponent<PauseGame>();
    Step();
    bool menuOpened = false;
    engine::Views::Current()->ListenGameEvent(PauseGame::openPauseMenu, [&] { menuOpened = true; });
    button->ShowPauseMenu();
    // The pause takes effect at the end of the frame, so the checks have to wait for a step.
    Step();
    EXPECT_TRUE(PauseGame::IsPaused());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(menuOpened);
    Time::SetTimeScale(1.0f);
}
