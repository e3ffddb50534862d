/*
 * Replays scripted input actions into the UI action module and records what the selected control
 * hears. Each script line names a frame and an action; the module turns them into moves, submits
 * and cancels for the event system, and the recorder stamps each with the frame count. An object
 * has to be selected first, since moves and submits go to the selection.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../input/InputFixture.h"
#include "engine/base/Log.h"
#include "engine/scene/Time.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiActionInput.h"

using namespace engine;

namespace {

// Hears what the event system sends to the selection, with the frame it came in.
class Heard : public Selectable {
public:
    std::vector<std::string> log;
    void OnMove(MoveDirection d) override {
        // Indexed by the enum's value, so the order has to match MoveDirection.
        static const char* names[] = {"left", "up", "right", "down"};
        log.push_back(std::to_string(Time::frameCount()) + " " + names[static_cast<int>(d)]);
    }
    void OnSubmit() override { log.push_back(std::to_string(Time::frameCount()) + " submit"); }
};

TEST_F(InputTest, UiActionsNavigateWithRepeatsSubmitAndCancelOnUnscaledTime) {
    SetFrameDelta(0.125f);
    Time::SetTimeScale(0.0f);  // a paused game's menus still move
    SceneObject* ui = Make("EventSystem");
    auto* input = ui->AddComponent<UiActionInput>();
    input->repeatDelay = 0.5f;
    input->repeatRate = 4.0f;
    auto* heard = Make("Menu")->AddComponent<Heard>();
    EventSystem::Current()->SetSelectedGameObject(&heard->sceneObject());
    int cancels = 0;
    EventSystem::Current()->cancelled.Add([&] { ++cancels; });
    Play(R"(2 press UI_Move_Horizontally+
            9 release UI_Move_Horizontally+
            10 press UI_Move_Vertically+
            11 release UI_Move_Vertically+
            12 press UI_Make_Selection
            13 release UI_Make_Selection
            13 press UI_Back
            )");
    Step(14);
    // With frames of 0.125 s, the 0.5 s delay is four frames and a rate of 4 per second is one
    // repeat every two. Held from frame 2, the action moves at 2, 6 and 8, and is released at 9
    // before the next repeat at 10.
    EXPECT_EQ(heard->log, (std::vector<std::string>{"2 right", "6 right", "8 right", "10 up", "12 submit"}));
    EXPECT_EQ(cancels, 1);
}

TEST_F(InputTest, UiActionsTheProjectLacksAreReportedOnceAndTheRestStillWork) {
    // Created before the component, so a warning given at any point of its life is caught.
    LogCapture log;
    auto* input = Make("EventSystem")->AddComponent<UiActionInput>();
    input->cancelButton = "No_Such_Action";
    auto* heard = Make("Menu")->AddComponent<Heard>();
    EventSystem::Current()->SetSelectedGameObject(&heard->sceneObject());
    Play("2 press UI_Make_Selection\n");
    Step(3);
    EXPECT_EQ(heard->log, std::vector<std::string>{"2 submit"});
    // Three frames ran with the unknown action, but it is reported once and not per frame.
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogType::Warning, "No_Such_Action"));
}

}  // namespace
