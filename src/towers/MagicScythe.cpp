/*
 * Plays one attack as a timed routine: Start gathers the colliders and switches them off, Run
 * switches them on for Lifespan seconds, and the object is then destroyed.
 */
#include "towers/MagicScythe.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Transform.h"
#include "fx/Rotate.h"

using namespace engine;

namespace Gravik {

void MagicScythe::Start() {
    transform().SetLocalPosition(Vector3::zero());
    triggers.clear();
    // The true also takes in inactive children, so no blade is left out of the switching.
    for (Collider2D* c : GetComponentsInChildren<Collider2D>(true)) triggers.emplace_back(c);
    SetTriggers(false);
    if (Animator* animator = GetComponentInChildren<Animator>()) animator->Play("Attack3");
    StartRoutine(Run());
}

void MagicScythe::SetTriggers(bool on) {
    for (const Handle<Collider2D>& t : triggers)
        if (Collider2D* c = t.get()) c->SetEnabled(on);
}

Routine MagicScythe::Run() {
    co_await Seconds{rotateDelay};
    if (Rotate* rotate = GetComponent<Rotate>()) rotate->SetEnabled(true);
    SetTriggers(true);
    co_await Seconds{Lifespan};
    SetTriggers(false);
    if (Animator* animator = GetComponentInChildren<Animator>()) animator->SetTrigger("Continue");
    // With a Lifespan of 4 the object goes 2 + 4 + 3 = 9 seconds after its start, the last 3 of
    // them harmless.
    Object::Destroy(&sceneObject(), destroyDelay);
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(MagicScythe, "MagicScythe") {
    type.Base<engine::Behaviour>().Field("Lifespan", &MagicScythe::Lifespan);
}
