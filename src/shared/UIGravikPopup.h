#pragma once
#include "engine/ui/Views.h"

namespace Gravik {

// The game's popups as the layers below the interface see them; the popup manager will be a
// component of src/ui that these calls reach. Until it exists, the framework's popups are the only
// ones.
class UIGravikPopup {
public:
    static bool IsPopupVisible() { return engine::Popups::IsVisible(); }
};

}  // namespace Gravik
