#pragma once
#include <cstdint>

#include "engine/base/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace Gravik {

class Damage;

// Raises its Damage's amount by the whole units it has flown from where it started.
class IncreaseDamageOverDistance : public engine::Behaviour {
public:
    void Start() override;
    void Update() override;

private:
    engine::Handle<Damage> damage;
    engine::Vector2 startPosition;
    int32_t baseAmount = 0;
};

}  // namespace Gravik
