#pragma once
#include "engine/ui/Views.h"

// The game's popups. Until its popup manager exists, the framework's popups are the only ones.
class UIGravikPopup {
public:
    static bool IsPopupVisible() { return engine::Popups::IsVisible(); }
};
