#pragma once
#include "engine/scene/Behaviour.h"

namespace Gravik {

// Developer shortcuts, Left Control with a letter, in the editor or in a build with cheats enabled.
// Several may fire in one frame, in the order of the table in HotkeyManager.cpp.
class HotkeyManager : public engine::Behaviour {
protected:
    void Update() override;
};

}  // namespace Gravik
