#pragma once
#include "engine/scene/Behaviour.h"

namespace Gravik {

// The pause button of the phone layout: pauses with the pause menu.
class MobilePause : public engine::Behaviour {
public:
    void ShowPauseMenu();
};

}  // namespace Gravik
