/*
 * Writes a key's name into the label beside it, and listens for language changes only while
 * enabled.
 */
#include "services/input/UpdateUIHotkey.h"

#include "engine/base/Format.h"
#include "engine/loc/Localization.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"
#include "services/input/InputManager.h"
#include "services/loc/LocUtil.h"

using namespace Gravik;

namespace Gravik {

void UpdateUIHotkey::UpdateHotKey() {
    engine::Text* text = GetComponent<engine::Text>();
    if (!text) return;
    // Clears the label, so no earlier key stays on show.
    if (InputActionId <= 0) {
        text->SetText(std::string());
        return;
    }
    // Translated first, filled in second: the translation decides where the key goes. Plain Format
    // would name the member string here, hence engine::Format.
    text->SetText(engine::Format(LocUtil::GetSetTranslation(Format), InputManager::GetHotKey(InputActionId)));
}

void UpdateUIHotkey::OnEnable() {
    engine::Localization::languageChanged().Add(this, &UpdateUIHotkey::UpdateHotKey);
}

// Must name the same object and method as OnEnable to undo its subscription.
void UpdateUIHotkey::OnDisable() {
    engine::Localization::languageChanged().Remove(this, &UpdateUIHotkey::UpdateHotKey);
}

}  // namespace Gravik

GRAVIK_REFLECT(UpdateUIHotkey, "UpdateUIHotkey") {
    type.Base<engine::Behaviour>()
        .Field("Format", &UpdateUIHotkey::Format)
        .Field("InputActionId", &UpdateUIHotkey::InputActionId);
}
