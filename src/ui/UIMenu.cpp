#include "ui/UIMenu.h"

#include <cmath>

#include "core/objects/Liveness.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Player.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Views.h"
#include "services/input/InputConsts.h"
#include "services/screens/ScreenManager.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

namespace {
constexpr int UI_Move_Vertically = InputConsts::Action::UI_Move_Vertically;
constexpr int UI_Make_Selection = InputConsts::Action::UI_Make_Selection;
// An axis counts as pushed past half way; a held push moves once.
constexpr float kPushed = 0.5f;
}  // namespace

Text* ButtonLabel(Button& button) {
    return button.sceneObject().GetComponentInChildren<Text>(true);
}

bool UIMenu::Usable(int index) const {
    if (index < 0 || index >= static_cast<int>(items.size())) return false;
    const Button* button = items[index].get();
    return Liveness::IsLive(button) && button->sceneObject().activeInHierarchy() && button->IsInteractable();
}

void UIMenu::SelectFirst() {
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        if (Usable(i)) {
            Select(i);
            return;
        }
    selected_ = -1;
    Highlight();
}

void UIMenu::Select(int index) {
    if (!Usable(index)) return;
    selected_ = index;
    if (EventSystem* events = EventSystem::Current())
        events->SetSelectedGameObject(&items[index]->sceneObject());
    Highlight();
}

bool UIMenu::IsActive() const {
    if (ScreenManager::IsLoading()) return false;
    if (view) return Liveness::IsLive(view) && view->state() == ViewState::Visible;
    return true;
}

void UIMenu::Start() {
    if (!Usable(selected_)) SelectFirst();
}

void UIMenu::Update() {
    const Player* player = InputSystem::GetPlayer(0);
    if (!player) return;
    const float axis = player->GetAxisRaw(UI_Move_Vertically);
    const bool pushed = std::fabs(axis) >= kPushed && std::fabs(lastAxis_) < kPushed;
    lastAxis_ = axis;
    if (!IsActive()) return;
    if (!Usable(selected_)) SelectFirst();
    if (pushed) Step(axis > 0.0f ? -1 : 1);
    if (player->GetButtonDown(UI_Make_Selection) && Usable(selected_)) {
        // Selected again first: another menu may have taken the event system's selection.
        Select(selected_);
        if (EventSystem* events = EventSystem::Current()) events->Submit();
    }
}

void UIMenu::Step(int direction) {
    const int count = static_cast<int>(items.size());
    for (int i = 1; i <= count; ++i) {
        const int next = ((selected_ + direction * i) % count + count) % count;
        if (Usable(next)) {
            Select(next);
            return;
        }
    }
}

void UIMenu::Highlight() {
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        if (!Liveness::IsLive(items[i])) continue;
        if (Text* label = ButtonLabel(*items[i])) label->color = i == selected_ ? selectedColor : normalColor;
    }
}

}  // namespace Gravik

GRAVIK_REFLECT(UIMenu, "UIMenu") {
    type.Base<engine::Behaviour>()
        .Field("items", &UIMenu::items)
        .Field("view", &UIMenu::view)
        .Field("normalColor", &UIMenu::normalColor)
        .Field("selectedColor", &UIMenu::selectedColor);
}
