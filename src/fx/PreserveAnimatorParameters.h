#pragma once
#include <cstdint>
#include <variant>
#include <vector>

#include "engine/anim/AnimController.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class Animator;
}

namespace Gravik {

// Keeps an animator's parameter values over a disable, which would send them back to their
// defaults: PreserveParameterValues (bound in scenes) takes them, enabling puts them back once.
class PreserveAnimatorParameters : public engine::Behaviour {
public:
    struct AnimatorParameter {
        engine::AnimParamType Type = engine::AnimParamType::Float;
        int32_t ParameterHash = 0;
        std::variant<float, int, bool> Data;
    };

    void PreserveParameterValues();
    const std::vector<AnimatorParameter>& Preserved() const { return parameters_; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Handle<engine::Animator> animator_;
    std::vector<AnimatorParameter> parameters_;
};

}  // namespace Gravik
