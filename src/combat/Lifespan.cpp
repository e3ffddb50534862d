/*
 * Runs a lifetime down by frame time and kills the Health on the same object when it is used up.
 * The starting value and each countdown step both pass through the RemainingLifespan setter, so
 * LifespanUpdated reports both.
 */
#include "combat/Lifespan.h"

#include "combat/Health.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Time.h"
#include "services/settings/GravikApplicationSettings.h"
#include "shared/EntityManager.h"

using namespace engine;
using namespace Gravik;

GRAVIK_REFLECT(Lifespan, "Lifespan") {
    type.Base<Behaviour>()
        .Interface<IDestroyOnDie>()
        .Field("MaxLifespan", &Lifespan::MaxLifespan)
        .Field("remainingLifespan", &Lifespan::remainingLifespan);
}

namespace Gravik {

void Lifespan::Awake() {
    EntityManager::Register(this);
    InitializeLifespan();
    health = GetComponent<Health>();
}

void Lifespan::OnDestroy() {
    EntityManager::Unregister(this);
}

void Lifespan::InitializeLifespan() {
    if (GravikApplicationSettings::Instance().IsGravikClassicTD())
        MaxLifespan = infiniteLifespan;
    else if (MaxLifespan <= 0.0f)
        MaxLifespan = 1.0f;
    RemainingLifespan(MaxLifespan);
}

void Lifespan::RemainingLifespan(float value) {
    remainingLifespan = value;
    LifespanUpdated.Invoke(EntityManager::GetID(sceneObject()), remainingLifespan, MaxLifespan);
}

void Lifespan::Update() {
    // Makes the kill happen once: 0.01 s left minus a 0.016 s frame gives -0.006, Kill runs, and
    // the next frame stops here.
    if (remainingLifespan <= 0.0f) return;
    RemainingLifespan(remainingLifespan - Time::deltaTime());
    if (remainingLifespan <= 0.0f)
        if (Health* h = health.get()) h->Kill();
}

}  // namespace Gravik
