#pragma once

namespace Gravik {

// The developers' free-flying camera target. Not built yet: there is no free camera, so switching
// it changes nothing.
class FreeCameraTarget {
public:
    static void Toggle() {}
};

}  // namespace Gravik
