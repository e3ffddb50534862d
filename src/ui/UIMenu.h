#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class Button;
class Text;
class View;
}  // namespace engine

namespace Gravik {

// A vertical list of buttons driven by player 0's interface actions: UI_Move_Vertically moves the
// selection (up is positive), UI_Make_Selection presses the selected button. Inactive while its
// view (when it has one) is not fully shown and while a screen loads. The selected button's label
// takes the highlight colour, the others the normal one.
class UIMenu : public engine::Behaviour {
public:
    std::vector<engine::Handle<engine::Button>> items;
    engine::Handle<engine::View> view;
    engine::Color normalColor = engine::Color(0.72f, 0.74f, 0.80f, 1.0f);
    engine::Color selectedColor = engine::Color(1.0f, 0.84f, 0.30f, 1.0f);

    // The first button that is active and interactable from the top, after a change of items.
    void SelectFirst();
    void Select(int index);
    int selectedIndex() const { return selected_; }
    // Whether the menu takes input this frame.
    bool IsActive() const;

    void Start() override;
    void Update() override;

private:
    bool Usable(int index) const;
    void Step(int direction);
    void Highlight();

    int selected_ = -1;
    float lastAxis_ = 0.0f;
};

// The label of a button: the first text below it.
engine::Text* ButtonLabel(engine::Button& button);

}  // namespace Gravik
