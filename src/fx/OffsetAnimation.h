#pragma once
#include <cstdint>

#include "engine/scene/Behaviour.h"

namespace Gravik {

// Starts its animator's current state of one layer at a random phase, so that copies of one
// animation run out of step.
class OffsetAnimation : public engine::Behaviour {
public:
    float Offset = 0;  // the phase chosen, in [0, 1]
    int32_t Layer = 0;

protected:
    void Start() override;
};

}  // namespace Gravik
