#pragma once

#include "services/session/BaseSession.h"
#include "services/settings/Settings.h"

namespace Gravik {

// The player's options: the session over Settings, in "<edition>.settings.<id>.dat".
class SettingsManager : public BaseSession<SettingsManager, Settings> {
public:
    // A stored resolution the display does not offer becomes the last one it does, written at once.
    // With no resolutions offered there is nothing to choose from and the record stays as it is.
    static void ValidateResolution();
    // Applies display mode and resolution to the screen. A record without a size (no display mode
    // was ever offered) keeps the screen's size rather than asking for 0 x 0.
    static void RefreshResolution();

private:
    friend class BaseSession<SettingsManager, Settings>;
    SettingsManager() = default;
};

}  // namespace Gravik
