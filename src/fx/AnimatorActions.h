/*
 * Declares machine actions as plain data plus one method: the public fields are filled in first,
 * and DoAction reads them when it runs, so a change made between runs takes effect on the next
 * one.
 */
#pragma once
#include <cstdint>
#include <string>

#include "engine/scene/Handle.h"
#include "scripting/IMachineAction.h"

namespace engine {
// A forward declaration is enough for the handles below.
class Animator;
}

namespace Gravik {

// Machine actions that drive an animator from level scripting; an unset animator does nothing.

class PlayAnimatorState : public IMachineAction {
public:
    engine::Handle<engine::Animator> Animator;
    std::string StateName;
    int32_t Layer = 0;
    // Handed to Play as it stands, like Layer, with no clamping on the way.
    float NormalizedTime = 0;
    void DoAction() override;
};

class SetAnimatorBool : public IMachineAction {
public:
    engine::Handle<engine::Animator> Animator;
    std::string Param;
    bool Value = false;
    void DoAction() override;
};

class SetAnimatorFloat : public IMachineAction {
public:
    engine::Handle<engine::Animator> Animator;
    std::string Param;
    float Value = 0;
    void DoAction() override;
};

class SetAnimatorInt : public IMachineAction {
public:
    engine::Handle<engine::Animator> Animator;
    std::string Param;
    int32_t Value = 0;
    void DoAction() override;
};

}  // namespace Gravik
