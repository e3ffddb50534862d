#include "towers/Pickup.h"

#include "core/scene/ComponentX.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "services/peripherals/Corsair.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

void Pickup::Begin() {
    trigger = GetComponent<CircleCollider2D>();
}

void Pickup::OnCollected(int32_t) {
    CorsairBridge::Corsair::CgSdkSetEvent("SDKL_LootGrey");
}

// Not built yet: no scale shake, so the trigger is off for the shake's duration only.
void Pickup::OnCollectFailed(int32_t) {
    CircleCollider2D* circle = trigger.get();
    if (!circle) return;
    circle->SetEnabled(false);
    Handle<CircleCollider2D> held(circle);
    ComponentX::DoIn(
        this,
        [held](const CallArgs&) {
            if (CircleCollider2D* c = held.get()) c->SetEnabled(true);
        },
        shakeDuration);
}

}  // namespace Gravik

GRAVIK_REFLECT(Gravik::Pickup, "Pickup") {
    type.Base<engine::Behaviour>().Interface<ICollectible>().Interface<IDropLootListener>();
}
