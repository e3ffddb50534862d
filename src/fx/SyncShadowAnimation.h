#pragma once
#include <cstdint>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"

namespace Gravik {

class PlayAnimation;

// Runs a shadow's own clip (1.5 s at speed 1) as long as the body's current clip and at the same
// phase, once, at the end of the frame it begins in (when the body has chosen its clip).
class SyncShadowAnimation : public engine::Behaviour {
public:
    static constexpr const char* speedParameter = "Speed";
    static constexpr float defaultAnimationDuration = 1.5f;

    engine::Handle<Gravik::PlayAnimation> PlayAnimation;  // the body's clip player

protected:
    void Start() override;

private:
    engine::Routine Sync();
    void Apply();

    int32_t speedHash_ = 0;
};

}  // namespace Gravik
