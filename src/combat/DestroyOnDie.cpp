/*
 * Destroys or disables a set of targets when the entity's Health reports death. Awake completes
 * the target list and Start subscribes; OnDied then acts at once or after a delay held in pending.
 * A revival cancels the wait and, in the disabling mode, switches everything on again. Destruction
 * is final: it drops the subscriptions and runs once.
 */
#include "combat/DestroyOnDie.h"

#include <algorithm>

#include "combat/Health.h"
#include "combat/IDestroyOnDieWithDelay.h"
#include "core/scene/ComponentX.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Transform.h"
#include "shared/EntityManager.h"

using namespace engine;
using namespace Gravik;

GRAVIK_REFLECT(DestroyOnDie::DestroyOnDieDelayMode, "DestroyOnDie.DestroyOnDieDelayMode") {
    type.Values();
}

GRAVIK_REFLECT(DestroyOnDie, "DestroyOnDie") {
    type.Base<Behaviour>()
        .Field("DelayMode", &DestroyOnDie::DelayMode)
        .Field("FixedDelay", &DestroyOnDie::FixedDelay)
        .Field("DisableInstead", &DestroyOnDie::DisableInstead)
        .Field("ExcludeComponent", &DestroyOnDie::ExcludeComponent)
        .Field("ExcludeSceneObject", &DestroyOnDie::ExcludeSceneObject)
        .Field("AutoAddChildren", &DestroyOnDie::AutoAddChildren)
        .Field("Targets", &DestroyOnDie::Targets);
}

namespace Gravik {

// Adds the children present now to those set in the scene; children attached later do not become
// targets.
void DestroyOnDie::Awake() {
    if (!AutoAddChildren) return;
    for (int i = 0; i < transform().childCount(); ++i)
        Targets.emplace_back(&transform().GetChild(i)->sceneObject());
}

void DestroyOnDie::Start() {
    health = EntityManager::Get<Health>(*this);
    if (Health* h = health.get()) {
        h->Died.Add(this, &DestroyOnDie::OnDied);
        h->Revived.Add(this, &DestroyOnDie::OnRevived);
    }
}

// Takes the targets along even when no death was reported, and also with DisableInstead set.
void DestroyOnDie::OnDestroy() {
    Destroy();
}

void DestroyOnDie::Unsubscribe() {
    if (Health* h = health.get()) {
        h->Died.Remove(this, &DestroyOnDie::OnDied);
        h->Revived.Remove(this, &DestroyOnDie::OnRevived);
    }
    health = {};
}

// Delays of 0.2 and 0.5 among the parts give 0.5. Without such parts the result is 0, which OnDied
// handles at once.
float DestroyOnDie::CurrentDelay() const {
    switch (DelayMode) {
        case DestroyOnDieDelayMode::FixedDelay:
            return FixedDelay;
        case DestroyOnDieDelayMode::DieDelay: {
            float longest = 0.0f;
            for (const IDestroyOnDieWithDelay* part : GetComponentsInChildren<IDestroyOnDieWithDelay>(true))
                longest = std::max(longest, part->DieDelay());
            return longest;
        }
        default:
            return 0.0f;
    }
}

void DestroyOnDie::OnDied(int32_t) {
    const float delay = CurrentDelay();
    if (delay <= 0.0f) {
        HandleDied();
        return;
    }
    pending = ComponentX::DoIn(
        this, [this](const CallArgs&) { HandleDied(); }, delay);
}

// Reached after a disabling too, because Enable keeps the subscriptions while Destroy drops them.
void DestroyOnDie::OnRevived(int32_t) {
    if (pending) StopRoutine(pending);
    pending = {};
    if (DisableInstead) Enable(true);
}

void DestroyOnDie::HandleDied() {
    // The wait is over, so a later revival must not try to stop it.
    pending = {};
    if (DisableInstead)
        Enable(false);
    else
        Destroy();
}

// Empty handles, and targets that are neither scene objects nor behaviours, fail both casts and
// are skipped.
void DestroyOnDie::Enable(bool enable) {
    for (const Handle<Object>& target : Targets) {
        Object* o = target.get();
        if (auto* object = dynamic_cast<SceneObject*>(o))
            object->SetActive(enable);
        else if (auto* behaviour = dynamic_cast<Behaviour*>(o))
            behaviour->SetEnabled(enable);
    }
    if (!ExcludeComponent) SetEnabled(enable);
    if (!ExcludeSceneObject) sceneObject().SetActive(enable);
}

void DestroyOnDie::Destroy() {
    // Destroying its own object brings it back here through OnDestroy.
    if (destroying) return;
    destroying = true;
    // Done before the targets go, so a death or revival raised meanwhile no longer arrives here.
    Unsubscribe();
    for (const Handle<Object>& target : Targets)
        if (Object* o = target.get()) Object::Destroy(o);
    // The two exclusions are independent: with ExcludeSceneObject alone, this component goes and
    // its object stays.
    if (!ExcludeComponent) Object::Destroy(this);
    if (!ExcludeSceneObject) Object::Destroy(&sceneObject());
}

}  // namespace Gravik
