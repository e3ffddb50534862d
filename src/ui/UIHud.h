#pragma once

// The heads-up display. Not built yet: only its debug switch, remembered for whoever asks.
class UIHud {
public:
    static bool IsVisible_Debug() { return visibleDebug; }
    static void SetHudVisible_Debug(bool visible) { visibleDebug = visible; }

private:
    static inline bool visibleDebug = true;
};
