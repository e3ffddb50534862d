#pragma once
#include <cstdint>
#include <functional>

#include "engine/base/Enum.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"

namespace engine {
class Behaviour;
}

namespace Gravik {

GRAVIK_ENUM(InteractMode, int32_t, (Once, 0), (Count, 1), (Always, 2));

// Whether a puzzle part re-arms after a use, how often, and after what delay. A value held by its
// part; the count-down runs as a routine of the part that started it.
struct ResetSettings {
    Gravik::InteractMode InteractMode = Gravik::InteractMode::Once;
    int32_t MaxUses = 1;
    float ResetDelay = 0.0f;
    bool UseRealtime = false;
    int32_t CurrentUses = 0;

    // Counts one use when asked; true while the part may re-arm (Always, or Count with uses left).
    bool CanReset(bool countUse);
    // A re-arm count-down is waiting.
    bool IsResetting() const;
    // Keeps the part and its re-arm step, then restarts the count-down.
    void StartResetDelay(engine::Behaviour& caller, std::function<void()> resetMethod);
    // Runs the step at once when ResetDelay <= 0, else after ResetDelay (replacing a waiting one).
    // An inactive part logs and does nothing.
    void RestartResetDelay();
    void StopResetDelay();

private:
    engine::Handle<engine::Behaviour> caller_;
    std::function<void()> reset_;
    engine::RoutineHandle pending_;
};

}  // namespace Gravik
