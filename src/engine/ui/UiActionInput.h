#pragma once
#include <optional>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/ui/EventSystem.h"

namespace engine {

// Drives the event system from a player's input actions, the mouse and touch, once a frame on
// unscaled time: the two axes navigate when pushed past the dead zone (again after repeatDelay
// while held, then repeatRate times a second), the submit action's press submits and the cancel
// action's press cancels. Actions go by name; one the project lacks is reported once and ignored.
// The mouse is the pointer (moves, left button down and up); the first touch is one too, pressing
// where it begins and releasing where it ends.
class UiActionInput : public Behaviour {
public:
    int playerId = 0;
    std::string horizontalAxis = "UI_Move_Horizontally";
    std::string verticalAxis = "UI_Move_Vertically";
    std::string submitButton = "UI_Make_Selection";
    std::string cancelButton = "UI_Back";
    float deadZone = 0.5f;
    float repeatDelay = 0.5f;
    float repeatRate = 10.0f;

    void Update() override;

private:
    int ActionId(const std::string& name);
    void FeedPointer(EventSystem& events);
    bool moving_ = false;
    MoveDirection direction_ = MoveDirection::Left;
    float untilRepeat_ = 0.0f;
    bool reported_ = false;
    std::optional<Vector2> lastMouse_;
    bool touching_ = false;
};

}  // namespace engine
