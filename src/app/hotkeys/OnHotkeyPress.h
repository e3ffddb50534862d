#pragma once
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"

namespace Gravik {

// Raises its event once in a frame in which any of its keys went down.
class OnHotkeyPress : public engine::Behaviour {
public:
    std::vector<engine::KeyCode> Keys;
    engine::Event<> Event;

protected:
    void Update() override;
};

}  // namespace Gravik
