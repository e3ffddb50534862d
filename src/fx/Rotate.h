#pragma once
#include "engine/scene/Behaviour.h"

namespace Gravik {

// Spins its object about z, clockwise for a positive Speed (degrees per second).
class Rotate : public engine::Behaviour {
public:
    bool CustomStartRotation = false;
    float StartRotationZ = 0.0f;
    float Speed = 0.0f;
    bool IgnoreTimeScale = false;

    void Start() override;
    void Update() override;
};

}  // namespace Gravik
