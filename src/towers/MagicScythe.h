#pragma once
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"

namespace engine {
class Collider2D;
}

namespace Gravik {

// Blades that, after rotateDelay seconds, spin and hurt for Lifespan seconds, then let the
// animation finish and remove themselves.
class MagicScythe : public engine::Behaviour {
public:
    static constexpr float rotateDelay = 2.0f;
    static constexpr float destroyDelay = 3.0f;

    float Lifespan = 0.0f;

    void Start() override;

private:
    engine::Routine Run();
    void SetTriggers(bool on);

    std::vector<engine::Handle<engine::Collider2D>> triggers;
};

}  // namespace Gravik
