#pragma once

namespace Gravik {

// The heads-up display as the layers below the interface see it: the calls they make of it. The
// panel itself will be a component of src/ui that these calls reach. Not built yet: only its debug
// switch, remembered for whoever asks.
class UIHud {
public:
    static bool IsVisible_Debug() { return visibleDebug; }
    static void SetHudVisible_Debug(bool visible) { visibleDebug = visible; }

private:
    static inline bool visibleDebug = true;
};

}  // namespace Gravik
