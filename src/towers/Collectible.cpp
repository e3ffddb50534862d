/*
 * Turns a pickup event into a puzzle-machine interaction. OnCollected calls the inherited
 * TryInteract, which leads to OnInteract and the configured action, then plays the sound and
 * raises a peripheral lighting event.
 */
#include "towers/Collectible.h"

#include "audio/SoundUtility.h"
#include "core/scene/Layer.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "scripting/MachineManager.h"
#include "services/peripherals/Corsair.h"
#include "services/saving/Saver.h"
#include "services/saving/SavingComponents.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

void Collectible::Begin() {
    Interactable::Begin();
    sceneObject().SetLayer(static_cast<int>(Layer::Collectible));
}

void Collectible::OnInteract() {
    // An empty slot makes the interaction do nothing. Without a machine manager the action still
    // runs, with a null interactor.
    if (!OnCollect) return;
    OnCollect->DoAction(PuzzleMachine::MachineManager::HasInstance() ? PuzzleMachine::MachineManager::Player()
                                                                     : nullptr);
}

void Collectible::OnCollected(int32_t) {
    // The result is not looked at, so the sound and the lighting event follow even when the
    // interaction does not run.
    TryInteract();
    if (!OnCollectSoundEffect.empty())
        SoundUtility::PlaySound3DAtVector3AndForget(OnCollectSoundEffect, transform().position());
    CorsairBridge::Corsair::CgSdkSetEvent("SDKL_LootGrey");
}

void Collectible::OnPlaced(const std::string& placementId) {
    SavingComponents::Add(sceneObject(), false).OnPlaced(placementId);
}

}  // namespace Gravik

GRAVIK_REFLECT(Collectible, "Collectible") {
    type.Base<PuzzleMachine::Interactable>()
        .Interface<ICollectible>()
        .Interface<IPlacementListener>()
        .Field("OnCollect", &Collectible::OnCollect)
        .Field("OnCollectSoundEffect", &Collectible::OnCollectSoundEffect);
}
