#pragma once
#include "engine/scene/Behaviour.h"

namespace Gravik {

// When created, flips its object's sprite renderer at random: each axis not frozen is mirrored
// on a fair draw of 0 or 1.
class RandomFlipXY : public engine::Behaviour {
public:
    bool FreezeX = false;
    bool FreezeY = false;

    void Awake() override;
};

}  // namespace Gravik
