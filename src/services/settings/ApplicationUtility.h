#pragma once

#include "engine/app/Application.h"

namespace Gravik {

// Questions about the platform the game runs on.
class ApplicationUtility {
public:
    // The engine runs on desktop systems; a touch build (and a test) says otherwise once, at start.
    static bool IsMobilePlatform() { return mobilePlatform_; }
    static void SetMobilePlatform(bool mobile) { mobilePlatform_ = mobile; }
    // The system language is Chinese (simplified, traditional or unspecified): the locale the
    // environment names (LC_ALL, then LC_MESSAGES, then LANG) starts with "zh".
    static bool IsChinese();
    static engine::RuntimePlatform RuntimePlatform() { return engine::Application::platform(); }

private:
    static inline bool mobilePlatform_ = false;
};

}  // namespace Gravik
