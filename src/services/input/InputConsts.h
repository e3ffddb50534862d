/*
 * Gives names to the integer ids that InputManager and PlayerX pass to the input system.
 */
#pragma once

namespace Gravik {

// The identifiers of the input project's actions, map categories, layouts and players.
struct InputConsts {
    // The ids have gaps (19 is followed by 21, 25 by 27), so they can't be walked as a range or
    // used as array indices.
    struct Action {
        static constexpr int UI_Move_Horizontally = 13;
        static constexpr int UI_Move_Vertically = 14;
        static constexpr int UI_Make_Selection = 15;
        static constexpr int UI_Back = 16;
        static constexpr int Interact = 17;
        static constexpr int Dash = 18;
        static constexpr int Recall_Tower = 19;
        static constexpr int Build_Tower_1 = 21;
        static constexpr int Build_Tower_2 = 22;
        static constexpr int Build_Tower_3 = 23;
        static constexpr int Build_Tower_4 = 24;
        static constexpr int Move_Vertically = 25;
        static constexpr int Move_Horizontally = 27;
        static constexpr int UI_Pause = 29;
    };
    struct Category {
        static constexpr int Default = 0;
        static constexpr int UI = 1;
        // The category InputManager switches when gameplay input goes on or off.
        static constexpr int Gameplay = 4;
    };
    // Each controller kind has its own layout ids, so the equal zeros below belong to different
    // kinds.
    struct Layout {
        struct Joystick {
            static constexpr int Default = 0;
        };
        struct Keyboard {
            static constexpr int Default = 0;
        };
        struct Mouse {
            static constexpr int Default = 0;
        };
        struct CustomController {
            static constexpr int Default = 0;
        };
    };
    struct Player {
        static constexpr int System = 9999999;
        // The player whose maps InputManager reads and switches.
        static constexpr int Player0 = 0;
    };
};

}  // namespace Gravik
