/*
 * Puts a change event in front of the engine's cursor flag. No copy of the flag is kept here, so
 * the getter follows changes made elsewhere too, though those raise no event.
 */
#include "services/input/CursorManager.h"

#include "engine/input/Cursor.h"
#include "engine/reflect/Reflect.h"

using namespace Gravik;

namespace Gravik {

engine::Event<bool> CursorManager::CursorUpdated;

bool CursorManager::Visible() {
    return engine::Cursor::visible();
}

void CursorManager::Visible(bool visible) {
    if (visible == engine::Cursor::visible()) return;
    engine::Cursor::SetVisible(visible);
    CursorUpdated.Invoke(engine::Cursor::visible());
}

// Directly, so no listener hears of it.
void CursorManager::Start() {
    engine::Cursor::SetVisible(false);
}

}  // namespace Gravik

GRAVIK_REFLECT(CursorManager, "CursorManager") {
    type.Base<engine::Behaviour>();
}
