/*
 * Relays the engine's trigger-enter callback to an event; the event is not registered for
 * reflection, so its listeners are added in code.
 */
#include "scripting/TriggerEventListener.h"

#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"

using namespace Gravik;

namespace Gravik {

void TriggerEventListener::OnTriggerEnter2D(engine::Collider2D& other) {
    if (enabled()) TriggerEnter2D.Invoke(&sceneObject(), &other);
}

}  // namespace Gravik

GRAVIK_REFLECT(TriggerEventListener, "TriggerEventListener") {
    type.Base<engine::Behaviour>();
}
