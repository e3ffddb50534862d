/*
 * Loads the configured screen when the event system reports a cancel, listening only between
 * OnEnable and OnDisable.
 */
#include "ui/UIBackToScreen.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/EventSystem.h"
#include "services/screens/ScreenManager.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

void UIBackToScreen::OnEnable() {
    if (EventSystem* events = EventSystem::Current()) events->cancelled.Add(this, &UIBackToScreen::Back);
}

void UIBackToScreen::OnDisable() {
    // Names the same object and method as the Add in OnEnable, so that this listener is the one
    // taken off.
    if (EventSystem* events = EventSystem::Current()) events->cancelled.Remove(this, &UIBackToScreen::Back);
}

void UIBackToScreen::Back() {
    if (!ScreenManager::IsLoading()) ScreenManager::Load(Screen);
}

}  // namespace Gravik

GRAVIK_REFLECT(UIBackToScreen, "UIBackToScreen") {
    type.Base<engine::Behaviour>().Field("Screen", &UIBackToScreen::Screen);
}
