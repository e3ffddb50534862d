/*
 * Decides whether a used part may re-arm and runs its re-arm step, at once or after a delay.
 * StartResetDelay stores the caller and the step, and RestartResetDelay schedules them again from
 * what was stored last. pending_ tracks the one count-down that may be waiting.
 */
#include "scripting/ResetSettings.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

namespace Gravik {

namespace {

// The step is taken by value so that it lives in the coroutine's frame across the wait.
engine::Routine RunAfter(float delay, bool realtime, std::function<void()> step) {
    if (realtime)
        co_await engine::RealSeconds{delay};
    else
        co_await engine::Seconds{delay};
    step();
}

}  // namespace

bool ResetSettings::CanReset(bool countUse) {
    if (countUse) ++CurrentUses;
    switch (InteractMode) {
        case Gravik::InteractMode::Always:
            return true;
        case Gravik::InteractMode::Count:
            // The use just counted is included: with MaxUses 3, uses 1 and 2 give true and the
            // third gives false.
            return CurrentUses < MaxUses;
        case Gravik::InteractMode::Once:
            break;
    }
    return false;
}

bool ResetSettings::IsResetting() const {
    return pending_.IsRunning();
}

void ResetSettings::StartResetDelay(engine::Behaviour& caller, std::function<void()> resetMethod) {
    caller_ = &caller;
    reset_ = std::move(resetMethod);
    RestartResetDelay();
}

void ResetSettings::RestartResetDelay() {
    engine::Behaviour* caller = caller_.get();
    // Nothing was stored yet, or the part has been destroyed: there is nothing to re-arm.
    if (!caller || !reset_) return;
    if (!caller->isActiveAndEnabled()) {
        engine::Log::Error("Cannot reset inactive interactable.", caller);
        return;
    }
    // Comes after the activity check, so a refused restart leaves a waiting count-down alone.
    StopResetDelay();
    if (ResetDelay <= 0) {
        reset_();
        return;
    }
    pending_ = caller->StartRoutine(RunAfter(ResetDelay, UseRealtime, reset_));
}

void ResetSettings::StopResetDelay() {
    if (engine::Behaviour* caller = caller_.get()) caller->StopRoutine(pending_);
    // Cleared even when the caller is gone, so no stale handle is kept.
    pending_ = {};
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(InteractMode, "InteractMode") {
    type.Values();
}

GRAVIK_REFLECT(ResetSettings, "ResetSettings") {
    type.Field("InteractMode", &ResetSettings::InteractMode)
        .Field("MaxUses", &ResetSettings::MaxUses)
        .Field("ResetDelay", &ResetSettings::ResetDelay)
        .Field("UseRealtime", &ResetSettings::UseRealtime)
        .Field("CurrentUses", &ResetSettings::CurrentUses);
}
