/*
 * Keeps one chosen button in step with the event system's selected object and paints the labels to
 * match. Each Update renews the navigation links, then looks for a choice in a fixed order: a
 * pointer that has just arrived, the event system's own selection, and last the remembered one.
 * That memory, selected_, survives a cleared selection, which lets the menu put its choice back
 * after a press on empty space or a hidden view.
 */
#include "ui/UIMenu.h"

#include "core/objects/Liveness.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Views.h"
#include "services/screens/ScreenManager.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

Text* ButtonLabel(Button& button) {
    return button.sceneObject().GetComponentInChildren<Text>(true);
}

// Takes any index, including the -1 that IndexOf and Neighbour return for "none", so callers need
// no check of their own. Liveness is tested before the button is used, as items may have been
// destroyed.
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
    // No index equals -1, so Highlight gives all live labels the normal colour.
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

int UIMenu::IndexOf(const SceneObject* object) const {
    if (!object) return -1;
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        if (Liveness::IsLive(items[i]) && &items[i]->sceneObject() == object) return i;
    return -1;
}

int UIMenu::Neighbour(int index, int direction) const {
    const int count = static_cast<int>(items.size());
    // Stops short of a full circle, so a button is never its own neighbour; the only usable button
    // gets -1 and no link.
    for (int i = 1; i < count; ++i) {
        // The remainder of a negative number is negative or zero in C++, hence the added count:
        // going up from 0 of 3 gives -1, then 2, the last button.
        const int next = ((index + direction * i) % count + count) % count;
        if (Usable(next)) return next;
    }
    return -1;
}

// Navigation goes through the event system only; the links follow which buttons are usable now.
void UIMenu::Link() {
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        // Live buttons that are not usable get links as well, so a selected button that is
        // switched off still leads on to a usable one.
        if (!Liveness::IsLive(items[i])) continue;
        Navigation& nav = items[i]->navigation;
        nav.mode = Navigation::Mode::Explicit;
        const int up = Neighbour(i, -1), down = Neighbour(i, 1);
        nav.selectOnUp = up >= 0 ? Handle<Selectable>(items[up].get()) : Handle<Selectable>();
        nav.selectOnDown = down >= 0 ? Handle<Selectable>(items[down].get()) : Handle<Selectable>();
        nav.selectOnLeft = nav.selectOnRight = Handle<Selectable>();
    }
}

void UIMenu::Update() {
    EventSystem* events = EventSystem::Current();
    if (!events) return;
    Link();
    const SceneObject* current = events->currentSelectedGameObject();
    const int index = IndexOf(current);
    if (!IsActive()) {
        // Only a selection of this menu's own is dropped; one that belongs elsewhere stays.
        if (index >= 0) events->ClearSelection();
        // Tracked while inactive too, so a pointer already resting on a button when the menu comes
        // back does not count as arriving.
        lastHovered_ = Handle<SceneObject>(events->hoveredGameObject());
        return;
    }
    // Only the pointer's arrival selects, so a resting mouse leaves the keys their choice.
    SceneObject* hovered = events->hoveredGameObject();
    if (hovered != lastHovered_.get()) {
        lastHovered_ = Handle<SceneObject>(hovered);
        if (const int h = IndexOf(hovered); Usable(h)) {
            Select(h);
            return;
        }
    }
    // The event system has already moved, so only the memory and the colours follow. An active
    // object outside this menu matches neither branch and keeps the selection.
    if (Usable(index)) {
        if (index != selected_) {
            selected_ = index;
            Highlight();
        }
    } else if (!current || !current->activeInHierarchy()) {
        // A press on empty space, or a hidden view coming back, leaves the choice where it was.
        if (Usable(selected_))
            Select(selected_);
        else
            SelectFirst();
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
