#include "towers/IncreaseDamageOverDistance.h"

#include "combat/Damage.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace Gravik {

void IncreaseDamageOverDistance::Start() {
    damage = GetComponent<Damage>();
    startPosition = Vector2(transform().position().x, transform().position().y);
    if (const Damage* d = damage.get()) baseAmount = d->Amount;
}

// The amount is the start amount plus the whole units flown, whatever the frame rate.
void IncreaseDamageOverDistance::Update() {
    Damage* d = damage.get();
    if (!d) return;
    const Vector2 now(transform().position().x, transform().position().y);
    d->Amount = baseAmount + static_cast<int32_t>(Vector2::Distance(startPosition, now));
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(IncreaseDamageOverDistance, "IncreaseDamageOverDistance") {
    type.Base<engine::Behaviour>();
}
