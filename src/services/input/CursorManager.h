#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"

namespace Gravik {

// The mouse cursor's visibility for the game: hidden from the manager's first frame on, shown by
// whoever needs a pointer (the pause menu).
class CursorManager : public engine::Behaviour {
public:
    // Raised with the visibility read back after a change.
    static engine::Event<bool> CursorUpdated;

    static bool Visible();
    // A value equal to the current visibility does nothing.
    static void Visible(bool visible);

protected:
    void Start() override;
};

}  // namespace Gravik
