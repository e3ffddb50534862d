/*
 * Saves an animator's float, int and bool values on request and writes them back at the next
 * enable. PreserveParameterValues must be called before the disable, while the values still stand.
 * It fills parameters_, which OnEnable replays and empties.
 */
#include "fx/PreserveAnimatorParameters.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/Reflect.h"
#include "shared/EntityManager.h"

using namespace engine;

namespace Gravik {

void PreserveAnimatorParameters::Awake() {
    EntityManager::Register(this);
}

void PreserveAnimatorParameters::Start() {
    animator_ = GetComponent<Animator>();
}

void PreserveAnimatorParameters::OnDestroy() {
    EntityManager::Unregister(this);
}

void PreserveAnimatorParameters::PreserveParameterValues() {
    // animator_ is set in Start, so an earlier call looks the component up itself.
    Animator* animator = animator_ ? animator_.get() : GetComponent<Animator>();
    if (!animator) return;
    // Entries are appended: two calls before an enable store each value twice, and the later one
    // wins because it is written last.
    for (const AnimParam& p : animator->parameters()) {
        switch (p.type) {
            case AnimParamType::Float:
                parameters_.push_back({p.type, p.hash, animator->GetFloat(p.hash)});
                break;
            case AnimParamType::Int:
                parameters_.push_back({p.type, p.hash, animator->GetInteger(p.hash)});
                break;
            case AnimParamType::Bool:
                parameters_.push_back({p.type, p.hash, animator->GetBool(p.hash)});
                break;
            // A trigger has no lasting value to bring back.
            case AnimParamType::Trigger:
                break;
        }
    }
}

void PreserveAnimatorParameters::OnEnable() {
    Animator* animator = animator_.get();
    // Without an animator the saved values are kept for a later enable.
    if (!animator) return;
    for (const AnimatorParameter& p : parameters_) {
        // The alternative held in Data picks the setter; Type is not consulted.
        if (const float* f = std::get_if<float>(&p.Data))
            animator->SetFloat(p.ParameterHash, *f);
        else if (const int* i = std::get_if<int>(&p.Data))
            animator->SetInteger(p.ParameterHash, *i);
        else if (const bool* b = std::get_if<bool>(&p.Data))
            animator->SetBool(p.ParameterHash, *b);
    }
    // Emptied so that a later enable does not bring back old values.
    parameters_.clear();
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(PreserveAnimatorParameters, "PreserveAnimatorParameters") {
    type.Base<Behaviour>().Method("PreserveParameterValues",
                                  &PreserveAnimatorParameters::PreserveParameterValues);
}
