#pragma once

namespace engine {

// Sends the mouse's down, up and exit to the behaviours of the object whose collider is under the
// pointer, seen through the main camera. Runs in the input phase after the poll.
class ColliderPointer {
public:
    static void Update();
    static void Reset();
};

}  // namespace engine
