#pragma once
#include "engine/scene/Behaviour.h"
#include "services/loc/GravikLanguageData.h"

namespace Gravik {

// The input library's control-remapping screen with the game's texts, registered for entity 0.
// Not built yet: only its language object, which the localization manager keeps current, the
// reset that would redraw its texts, and whether it is open (the pause menu stays under it).
class ControlRemapper : public engine::Behaviour {
public:
    GravikLanguageData language;

    void Reset() {}
    bool IsOpen() const { return open_; }
    void SetOpen(bool open) { open_ = open; }

private:
    bool open_ = false;
};

}  // namespace Gravik
