#include "towers/Pickup.h"

#include "core/scene/SceneObjectX.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "services/peripherals/Corsair.h"
#include "services/saving/SaveDestruction.h"
#include "services/saving/SaveInstantiation.h"
#include "services/saving/SaveTransform.h"
#include "services/saving/Saver.h"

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
    if (circle) circle->SetEnabled(false);
    Tweens::Kill(TweenKey(transform()));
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

void Pickup::AddSavingComponents() {
    SceneObject& o = sceneObject();
    if (!o.GetComponent<SaveInstantiation>()) o.AddComponent<SaveInstantiation>();
    if (!o.GetComponent<SaveDestruction>()) o.AddComponent<SaveDestruction>();
    auto* place = o.GetComponent<SaveTransform>();
    if (!place) place = o.AddComponent<SaveTransform>();
    place->SavePosition = true;
    auto* saver = o.GetComponent<Saver>();
    if (!saver) saver = o.AddComponent<Saver>();
    saver->TrySetup();
}

void Pickup::RemoveSavingComponents() {
    SceneObject& o = sceneObject();
    if (auto* c = o.GetComponent<SaveInstantiation>()) Object::Destroy(c);
    if (auto* c = o.GetComponent<SaveDestruction>()) Object::Destroy(c);
    if (auto* c = o.GetComponent<SaveTransform>()) Object::Destroy(c);
    if (auto* c = o.GetComponent<Saver>()) Object::Destroy(c);
}

}  // namespace Gravik

GRAVIK_REFLECT(Gravik::Pickup, "Pickup") {
    type.Base<engine::Behaviour>()
        .Interface<ICollectible>()
        .Interface<IDropLootListener>()
        .Interface<ISaverInstantiatedListener>();
}
