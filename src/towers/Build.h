#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"

namespace Gravik {

// The hero's tower building, registered for entity 0. Not built yet: the event listeners subscribe
// to and the placed towers, of which there are none.
class Build : public engine::Behaviour {
public:
    // The tower's entity id and the build slot.
    engine::Event<int32_t, int32_t> TowerBuilt;

    std::vector<int32_t> PlacedTowerIDs() const { return {}; }

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Gravik
