#pragma once
#include "engine/scene/Behaviour.h"
#include "services/loc/GravikLanguageData.h"

namespace Gravik {

// The input library's control-remapping screen with the game's texts, registered for entity 0.
// Not built yet: only its language object, which the localization manager keeps current, and the
// reset that would redraw its texts.
class ControlRemapper : public engine::Behaviour {
public:
    GravikLanguageData language;

    void Reset() {}
};

}  // namespace Gravik
