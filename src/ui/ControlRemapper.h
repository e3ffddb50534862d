#pragma once
#include "app/GravikLanguageData.h"
#include "engine/scene/Behaviour.h"

// The control-remapping screen, registered for entity 0. Not built yet: only its language object,
// which the localization manager keeps current, and the reset that would redraw its texts.
class ControlRemapper : public engine::Behaviour {
public:
    GravikLanguageData language;

    void Reset() {}
};
