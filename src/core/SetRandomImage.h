#pragma once
#include <cstdint>

#include "engine/scene/Behaviour.h"

// On the first frame, keeps its object with a chance of SpawnChance percent (a draw from 1 to 100
// no greater than it) and deactivates it otherwise. Choosing the kept object's sprite needs the
// user-interface image, which the engine does not have yet.
class SetRandomImage : public engine::Behaviour {
public:
    int32_t SpawnChance = 100;

    void Start() override;
};
