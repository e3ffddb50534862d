/*
 * Turns the engine's 2D trigger callbacks into hero callbacks for subclasses. Enter, stay and exit
 * pass through IsHero, which wants the "Player" tag and a met requirement. Awake and Start do the
 * base set-up and then call Initialize and Begin, which are the places for subclass set-up.
 */
#include "scripting/HeroTrigger.h"

#include "core/scene/Layer.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"

using namespace engine;

namespace Gravik {

Collider2D* HeroTrigger::Trigger() {
    if (!trigger_) trigger_ = GetComponent<Collider2D>();
    return trigger_.get();
}

bool HeroTrigger::IsRequirementMet() {
    return enabled() && IsOptionalRequirementMet(Requirement);
}

void HeroTrigger::Awake() {
    sceneObject().SetLayer(static_cast<int>(Layer::HeroTrigger));
    Initialize();
}

void HeroTrigger::Start() {
    hasStarted = true;
    Begin();
}

void HeroTrigger::OnEnable() {
    // The first enable comes before Start and has no recorded state to give back, so the collider
    // is left alone.
    if (!hasStarted) return;
    if (Collider2D* collider = Trigger()) collider->SetEnabled(triggerWasEnabled);
}

void HeroTrigger::OnDisable() {
    Collider2D* collider = Trigger();
    if (!collider) return;
    // Read before the collider is shut; read afterwards it would be false each time, and enabling
    // the trigger would not open the collider again.
    triggerWasEnabled = collider->enabled();
    collider->SetEnabled(false);
}

bool HeroTrigger::IsHero(Collider2D& other) {
    return other.sceneObject().CompareTag("Player") && IsRequirementMet();
}

void HeroTrigger::OnTriggerEnter2D(Collider2D& other) {
    if (IsHero(other)) OnHeroEnter(other);
}

void HeroTrigger::OnTriggerExit2D(Collider2D& other) {
    if (IsHero(other)) OnHeroExit(other);
}

void HeroTrigger::OnTriggerStay2D(Collider2D& other) {
    if (IsHero(other)) OnHeroStay(other);
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(HeroTrigger, "HeroTrigger") {
    type.Base<Behaviour>()
        .Field("Requirement", &HeroTrigger::Requirement)
        .Field("hasStarted", &HeroTrigger::hasStarted)
        .Field("triggerWasEnabled", &HeroTrigger::triggerWasEnabled);
}
