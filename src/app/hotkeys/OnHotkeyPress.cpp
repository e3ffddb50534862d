/*
 * Invokes Event at most once a frame, when any key in Keys goes down, however many are pressed
 * together; an empty list never fires.
 */
#include "app/hotkeys/OnHotkeyPress.h"

#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"

using namespace Gravik;

namespace Gravik {

void OnHotkeyPress::Update() {
    for (engine::KeyCode key : Keys) {
        if (!engine::Input::GetKeyDown(key)) continue;
        Event.Invoke();
        return;
    }
}

}  // namespace Gravik

GRAVIK_REFLECT(OnHotkeyPress, "OnHotkeyPress") {
    type.Base<engine::Behaviour>().Field("Keys", &OnHotkeyPress::Keys);
}
