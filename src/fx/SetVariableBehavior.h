#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/base/Enum.h"

namespace Gravik {

// An animator-state behaviour that sets parameters when its state is entered or left and keeps
// its listed triggers from staying pending while the state runs. Entries marked Enter are set on
// entry; on leaving every entry is set, Enter ones included (Exit is no bit, so every entry has it).
class SetVariableBehavior : public engine::StateBehaviour {
public:
    GRAVIK_NESTED_ENUM(WhenFlags, int32_t, (Exit, 0), (Enter, 1));

    struct SetParamBase {
        std::string Name;
        int32_t Hash = 0;  // of Name, computed
        WhenFlags When = WhenFlags::Exit;
    };
    struct SetBool : SetParamBase {
        bool Value = false;
    };
    struct SetFloat : SetParamBase {
        float Value = 0;
    };
    struct SetInt : SetParamBase {
        int32_t Value = 0;
    };

    std::vector<SetBool> Bools;
    std::vector<SetFloat> Floats;
    std::vector<SetInt> Ints;
    std::vector<std::string> Triggers;

    void OnStateEnter(engine::Animator& animator, const engine::AnimStateInfo& state, int layer) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimStateInfo& state, int layer) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimStateInfo& state, int layer) override;

private:
    void HashOnce();
    void SetParameters(engine::Animator& animator, WhenFlags now) const;
    void ResetTriggers(engine::Animator& animator) const;

    bool hashesSet_ = false;
    std::vector<int32_t> triggerHashes_;
    int lastExitFrame_ = -1;
};

}  // namespace Gravik
