#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"
#include "services/loc/GravikLanguageData.h"

namespace Gravik {

// The input library's control-remapping screen with the game's texts, registered for entity 0.
// Not built yet: only its language object, which the localization manager keeps current, the
// reset that would redraw its texts, whether it is open (the pause menu stays under it), and the
// event its closing raises (key hints redraw, the bindings may have moved).
class ControlRemapper : public engine::Behaviour {
public:
    GravikLanguageData language;
    engine::Event<> Closed;

    void Reset() {}
    bool IsOpen() const { return open_; }
    // Closing an open screen raises Closed.
    void SetOpen(bool open) {
        const bool closing = open_ && !open;
        open_ = open;
        if (closing) Closed.Invoke();
    }

private:
    bool open_ = false;
};

}  // namespace Gravik
