#pragma once

// The workbench's tower screen. Not built yet: there is no screen to show.
class UITowerSelectMenu {
public:
    static void Show() {}
};
