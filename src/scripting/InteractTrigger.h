#pragma once

namespace Gravik {

// The level's interact triggers (a prompt that an interaction key answers).
class InteractTrigger {
public:
    // Not built yet: no interact trigger exists, so the hero is never inside one.
    static bool IsHeroInInteractTrigger() { return false; }
};

}  // namespace Gravik
