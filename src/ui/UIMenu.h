#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class Button;
class EventSystem;
class SceneObject;
class Text;
class View;
}  // namespace engine

namespace Gravik {

// A vertical list of buttons on the event system, which the interface's input drives (engine
// UiActionInput: actions, mouse and touch): up and down go to the previous and next usable button,
// wrapping; the pointer entering a button selects it; submit or a click presses it. While its view
// (when it has one) is not fully shown, or a screen loads, it holds no selection; when active and
// nothing usable is selected, it selects its first usable button. The selected button's label takes
// the highlight colour, the others the normal one.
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
    int IndexOf(const engine::SceneObject* object) const;
    int Neighbour(int index, int direction) const;
    void Link();
    void Highlight();

    int selected_ = -1;
    engine::Handle<engine::SceneObject> lastHovered_;
};

// The label of a button: the first text below it.
engine::Text* ButtonLabel(engine::Button& button);

}  // namespace Gravik
