#pragma once

namespace engine {

// The mouse cursor's visibility. It takes effect on the window where one is open; headless runs
// and tests keep the flag only.
class Cursor {
public:
    static bool visible();
    static void SetVisible(bool visible);
};

}  // namespace engine
