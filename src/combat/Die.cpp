#include "combat/Die.h"

#include <algorithm>

#include "combat/Health.h"
#include "combat/IDestroyOnDieWithDelay.h"
#include "engine/reflect/Reflect.h"
#include "shared/EntityManager.h"

using namespace engine;

namespace Gravik {

void Die::Awake() {
    EntityManager::Register<Die>(this);
}

void Die::Start() {
    health = EntityManager::Get<Health>(*this);
    if (Health* h = health.get()) h->Died.Add(this, &Die::OnDied);
}

void Die::OnDestroy() {
    EntityManager::Unregister<Die>(this);
    if (Health* h = health.get()) h->Died.Remove(this, &Die::OnDied);
}

void Die::OnDied(int32_t) {
    SceneObject* root = EntityManager::Get(*this);
    float longest = 0.0f;
    for (IDestroyOnDie* marker : root->GetComponentsInChildren<IDestroyOnDie>(true)) {
        auto* component = dynamic_cast<Behaviour*>(marker);
        if (!component) continue;
        const auto* delayed = dynamic_cast<const IDestroyOnDieWithDelay*>(marker);
        const float delay = delayed ? delayed->DieDelay() : 0.0f;
        longest = std::max(longest, delay);
        if (delay <= 0.0f)
            component->SetEnabled(false);
        else
            StartRoutine(SwitchOff(Handle<Behaviour>(component), delay));
    }
    DieOrRecallAnimationComplete.Invoke();
    Object::Destroy(root, longest);
}

Routine Die::SwitchOff(Handle<Behaviour> component, float delay) {
    co_await Seconds{delay};
    if (Behaviour* c = component.get()) c->SetEnabled(false);
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(Die, "Die") {
    type.Base<engine::Behaviour>();
}
