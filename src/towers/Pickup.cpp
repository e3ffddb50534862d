/*
 * Supplies the behaviour shared by loot objects: the shake of a refused pickup, and the savers
 * that let the level remember it. Dropped and restored pickups get their savers through
 * AddSavingComponents, while placed ones go through OnPlaced.
 */
#include "towers/Pickup.h"

#include "core/scene/SceneObjectX.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "services/peripherals/Corsair.h"
#include "services/saving/Saver.h"
#include "services/saving/SavingComponents.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

void Pickup::Begin() {
    trigger = GetComponent<CircleCollider2D>();
}

void Pickup::OnCollected(int32_t) {
    CorsairBridge::Corsair::CgSdkSetEvent("SDKL_LootGrey");
}

void Pickup::OnCollectFailed(int32_t) {
    CircleCollider2D* circle = trigger.get();
    // With the trigger off the collector cannot touch it again and restart the shake on every
    // contact; it comes back on when the shake completes.
    if (circle) circle->SetEnabled(false);
    Tweens::Kill(TweenKey(transform()));
    // The pickup may be destroyed during the shake, so the callback holds a handle and checks it.
    Handle<CircleCollider2D> held(circle);
    Tweens::ShakeScale(transform(), shakeDuration, Vector3(shakeStrength, shakeStrength, shakeStrength),
                       shakeVibrato, 90.0f, true)
        .OnComplete([held] {
            if (CircleCollider2D* c = held.get()) c->SetEnabled(true);
        });
}

void Pickup::OnSaverInstantiated() {
    sceneObject().SetName(SceneObjectX::WithoutTemplate(sceneObject().name()));
    AddSavingComponents();
}

void Pickup::OnPlaced(const std::string& placementId) {
    // Passes false where AddSavingComponents passes true: the level itself makes a placed pickup,
    // so its making is not saved.
    SavingComponents::Add(sceneObject(), false).OnPlaced(placementId);
}

void Pickup::AddSavingComponents() {
    SavingComponents::Add(sceneObject(), true);
}

void Pickup::RemoveSavingComponents() {
    SavingComponents::Remove(sceneObject());
}

}  // namespace Gravik

GRAVIK_REFLECT(Gravik::Pickup, "Pickup") {
    type.Base<engine::Behaviour>()
        .Interface<ICollectible>()
        .Interface<IDropLootListener>()
        .Interface<ISaverInstantiatedListener>()
        .Interface<IPlacementListener>();
}
