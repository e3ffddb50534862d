#pragma once

namespace Gravik {

// Questions about the platform the game runs on.
class ApplicationUtility {
public:
    // The engine runs on desktop systems only.
    static bool IsMobilePlatform() { return false; }
    // The system language is Chinese (simplified, traditional or unspecified): the locale the
    // environment names (LC_ALL, then LC_MESSAGES, then LANG) starts with "zh".
    static bool IsChinese();
};

}  // namespace Gravik
