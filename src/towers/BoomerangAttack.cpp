/*
 * Holds back the next attack until the projectile of the last one is destroyed. That event clears
 * the attack's animator values at once, and one frame later turns aiming back on and asks for a
 * new attack. Begin subscribes to the projectile and input events, and OnDestroyed must remove the
 * same pairs.
 */
#include "towers/BoomerangAttack.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/Reflect.h"
#include "fx/LookAt2D.h"
#include "services/input/InputManager.h"
#include "services/screens/RoutineManager.h"
#include "towers/FireProjectile.h"

namespace Gravik {

void BoomerangAttack::Begin() {
    Attack::Begin();
    if (FireProjectile* f = fireProjectile.get())
        f->ProjectileDestroyed.Add(this, &BoomerangAttack::OnBoomerangDestroyed);
    InputManager::IsGameplayInputEnabledChanged.Add(this, &BoomerangAttack::OnIsGameplayInputEnabledChanged);
}

void BoomerangAttack::OnDestroyed() {
    Attack::OnDestroyed();
    if (FireProjectile* f = fireProjectile.get())
        f->ProjectileDestroyed.Remove(this, &BoomerangAttack::OnBoomerangDestroyed);
    // This event belongs to no single attack and can outlive this one, so a subscription left
    // behind would call into a destroyed object.
    InputManager::IsGameplayInputEnabledChanged.Remove(this,
                                                       &BoomerangAttack::OnIsGameplayInputEnabledChanged);
}

void BoomerangAttack::OnBoomerangDestroyed(BaseProjectile*) {
    if (engine::Animator* a = animator.get()) {
        a->SetBool(attackHash, false);
        a->SetInteger(attackHashX, 0);
        a->SetInteger(attackHashY, 0);
    }
    // The attack may be destroyed before the next frame; the handle then gives null and the
    // callback does nothing, where a captured this would dangle.
    const engine::Handle<BoomerangAttack> self(this);
    RoutineManager::DoNextFrame([self](const CallArgs&) {
        BoomerangAttack* attack = self.get();
        if (!attack) return;
        if (LookAt2D* look = attack->LookAt.get()) look->SetEnabled(true);
        attack->HandleAttack(true);
    });
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(BoomerangAttack, "BoomerangAttack") {
    type.Base<Attack>();
}
