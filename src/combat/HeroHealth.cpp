/*
 * Switches the low-health lighting as the hero's health crosses a quarter of its maximum, and sets
 * that maximum per scene. Both rest on Health, whose setter calls OnUpdateHealth after storing a
 * new value.
 */
#include "combat/HeroHealth.h"

#include "engine/reflect/Reflect.h"
#include "services/peripherals/Corsair.h"
#include "services/peripherals/CorsairConsts.h"
#include "shared/EntityManager.h"
#include "towers/Build.h"

namespace Gravik {

namespace {
constexpr float kSeriousInjury = 0.25f;
}

// With a maximum of 100, a health of 24 sets the state and 25 clears it; the stored flag limits
// the calls to crossings.
void HeroHealth::OnUpdateHealth() {
    const float ratio = HealthPerc();
    if (wasSeriouslyInjured && ratio >= kSeriousInjury)
        CorsairBridge::Corsair::CgSdkClearState(CorsairConsts::States::Gravik_LowHealth);
    else if (!wasSeriouslyInjured && ratio < kSeriousInjury)
        CorsairBridge::Corsair::CgSdkSetState(CorsairConsts::States::Gravik_LowHealth);
    wasSeriouslyInjured = ratio < kSeriousInjury;
}

void SetHeroHealth::Start() {
    const Build* build = EntityManager::Get<Build>(0);
    // Inside this class Health names the integer field, so the type needs its namespace.
    Gravik::Health* health = build ? EntityManager::Get<Gravik::Health>(*build) : nullptr;
    if (!health) return;
    // Set before healing: Heal(0) fills up to MaxHealth, and the other order would leave the hero
    // at the old maximum.
    health->MaxHealth = Health;
    health->Heal(0);
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(HeroHealth, "HeroHealth") {
    type.Base<Health>();
}

GRAVIK_REFLECT(SetHeroHealth, "SetHeroHealth") {
    type.Base<engine::Behaviour>().Field("Health", &SetHeroHealth::Health);
}
