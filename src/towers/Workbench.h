#pragma once
#include <cstdint>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace Gravik {

class Npc;

// Where upgrades are bought: on its first frame the first registered character standing within 5
// of it is given the bark Bark as what its idle states do when talked to (an idle state that is
// interactable with an interaction of its own keeps it). Without such a character nothing barks.
class Workbench : public engine::Behaviour {
public:
    static constexpr float slaMaxDistance = 5.0f;

    std::string Bark;
    int32_t BarkId = 0;
    engine::Handle<Npc> SlaNpc;

    bool IsWithinMaxDistance(const Npc& npc) const;

    void Start() override;
};

}  // namespace Gravik
