#pragma once
#include <optional>

#include "engine/base/Vector3.h"

namespace engine {

// The player's pointing device, read when asked.
class Input {
public:
    // The mouse in screen pixels, (0, 0) bottom-left and y up, z 0. Read from the window that
    // has the mouse focus; (0, 0, 0) when no window has it (headless runs, CI).
    static Vector3 mousePosition();

    // Tests: while set, mousePosition() reports this position instead; nullopt clears it.
    static void SetMousePositionOverride(std::optional<Vector3> position);
};

}  // namespace engine
