#pragma once
#include <string>

#include "engine/scene/Behaviour.h"

namespace Gravik {

// A label showing the key bound to an input action, through Format (a term whose translation
// holds {0} for the key) into the text on its object, again whenever the language changes. An
// action of 0 or less shows nothing.
class UpdateUIHotkey : public engine::Behaviour {
public:
    std::string Format = "{0}";
    int InputActionId = 0;

    void UpdateHotKey();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Gravik
