/*
 * Turns trigger contacts and a key press into a push. The enter and exit callbacks maintain hero_,
 * Update polls the input while it is set, and TryInteract latches isPushed, runs OnPush and asks
 * ResetSettings whether to re-arm.
 */
#include "scripting/PushButton2D.h"

#include "audio/Sfx.h"
#include "audio/SoundUtility.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "services/input/InputConsts.h"
#include "services/input/InputManager.h"

namespace Gravik {

namespace {

// Prefers the object that carries the rigidbody, so a contact by a child collider yields the
// body's object. The tag may sit on either one; anything else gives null.
engine::SceneObject* HeroOf(engine::Collider2D& other) {
    engine::Rigidbody2D* body = other.attachedRigidbody();
    engine::SceneObject* object = body ? &body->sceneObject() : &other.sceneObject();
    return object->CompareTag("Player") || other.sceneObject().CompareTag("Player") ? object : nullptr;
}

}  // namespace

bool PushButton2D::TryInteract(engine::SceneObject* interactor) {
    if (!enabled() || isPushed || !IsOptionalRequirementMet(Requirement)) return false;
    // Latched before the action runs, so an action that calls TryInteract again is refused instead
    // of recursing.
    isPushed = true;
    if (MachineInteractionSlot action = OnPush) action->DoAction(interactor);
    SoundUtility::PlaySoundAndForget(Sfx::UIInteractionPromptInteract);
    // Counts this push even when the answer is no. Without a delay the button is already re-armed
    // when this returns.
    if (ResetSettings.CanReset(true)) ResetIsPushed();
    return true;
}

void PushButton2D::ResetIsPushed() {
    if (!enabled()) return;
    ResetSettings.StartResetDelay(*this, [this] { ResetIsPushedImmediate(); });
}

void PushButton2D::Update() {
    if (engine::SceneObject* hero = hero_.get();
        hero && InputManager::GetButtonDown(InputConsts::Action::Interact))
        TryInteract(hero);
}

void PushButton2D::OnDisable() {
    hero_ = nullptr;
}

void PushButton2D::OnTriggerEnter2D(engine::Collider2D& other) {
    if (engine::SceneObject* hero = HeroOf(other)) hero_ = hero;
}

void PushButton2D::OnTriggerExit2D(engine::Collider2D& other) {
    // Another object leaving gives null, which matches only when no hero is stored, so it never
    // clears a stored one.
    if (HeroOf(other) == hero_.get()) hero_ = nullptr;
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(PushButton2D, "PushButton2D") {
    type.Base<engine::Behaviour>()
        .Field("Requirement", &PushButton2D::Requirement)
        .Field("ResetSettings", &PushButton2D::ResetSettings)
        .Field("OnPush", &PushButton2D::OnPush)
        .Field("isPushed", &PushButton2D::isPushed);
}
