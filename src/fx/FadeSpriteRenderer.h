#pragma once
#include <vector>

#include "engine/base/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

namespace Gravik {

// Fades the sprites of its object and children to TargetColor when it starts and whenever it is
// enabled again.
class FadeSpriteRenderer : public engine::Behaviour {
public:
    engine::Color TargetColor{1.0f, 1.0f, 1.0f, 0.0f};
    float FadeDuration = 1.0f;

    // Restarts the fade towards the current target colour.
    void DoFade();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void KillFades();

    std::vector<engine::TweenHandle> fades;
};

}  // namespace Gravik
