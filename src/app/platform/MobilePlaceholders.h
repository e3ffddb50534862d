#pragma once
#include "engine/scene/Behaviour.h"

namespace Gravik {

// Placed on objects of the phone layout; they have nothing to do on this platform yet.
class MobilePortraitFix : public engine::Behaviour {
protected:
    void Start() override {}
};

class MobileOnly : public engine::Behaviour {
protected:
    void Start() override {}
};

}  // namespace Gravik
