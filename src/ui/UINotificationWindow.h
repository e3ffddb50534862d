#pragma once
#include <string>

// The single notification window. Not drawn yet: a message is written to the log, so it is not lost.
class UINotificationWindow {
public:
    // Zero or less seconds becomes 3.
    static void Show(const std::string& text, float duration);
};
