#pragma once

namespace Gravik {

// The workbench's tower screen as the layers below the interface see it; the screen will be a
// component of src/ui that Show reaches. Not built yet: there is no screen to show.
class UITowerSelectMenu {
public:
    static void Show() {}
};

}  // namespace Gravik
