#pragma once
#include "engine/scene/Behaviour.h"

namespace Gravik {

// A hidden button: a short press opens the platform's on-screen keyboard; a long one does nothing.
class MobileDebugger : public engine::Behaviour {
public:
    float HoldDuration = 3;
    float pressTime = 0;

    void BeginPress();
    void EndPress();
    // Desktop systems have no on-screen keyboard, and nothing reads what would be typed.
    void OpenMobileKeyboard() {}
};

}  // namespace Gravik
