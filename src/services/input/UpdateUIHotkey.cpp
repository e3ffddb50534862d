#include "services/input/UpdateUIHotkey.h"

#include "engine/base/Format.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"
#include "services/input/InputManager.h"
#include "services/loc/LocUtil.h"

using namespace Gravik;

namespace Gravik {

void UpdateUIHotkey::UpdateHotKey() {
    engine::Text* text = GetComponent<engine::Text>();
    if (!text) return;
    text->SetText(InputActionId > 0 ? engine::Format(Format, InputManager::GetHotKey(InputActionId))
                                    : std::string());
}

}  // namespace Gravik

GRAVIK_REFLECT(UpdateUIHotkey, "UpdateUIHotkey") {
    type.Base<engine::Behaviour>()
        .Field("Format", &UpdateUIHotkey::Format)
        .Field("InputActionId", &UpdateUIHotkey::InputActionId);
}
