/*
 * Passes a trigger being set or reset on to each listed animator in turn, skipping handles that
 * resolve to none; the overloads taking a name hash it first and end up here.
 */
#include "fx/BindAnimators.h"

#include "engine/reflect/Reflect.h"

using namespace engine;

namespace Gravik {

void BindAnimators::SetTrigger(int32_t hash) {
    for (const Handle<Animator>& bound : Animators)
        if (Animator* animator = bound.get()) animator->SetTrigger(hash);
}

void BindAnimators::ResetTrigger(int32_t hash) {
    for (const Handle<Animator>& bound : Animators)
        if (Animator* animator = bound.get()) animator->ResetTrigger(hash);
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(BindAnimators, "BindAnimators") {
    type.Base<Behaviour>().Field("Animators", &BindAnimators::Animators);
}
