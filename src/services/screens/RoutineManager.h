#pragma once
#include <cstdint>

#include "core/calls/Invoker.h"
#include "core/objects/SingletonBehaviour.h"
#include "engine/scene/Routine.h"
#include "services/screens/GameScreen.h"

namespace Gravik {

// A host for routines of code that has no component of its own, or must not lose its routine when
// its own object is switched off. Everything on it is dropped at each screen change, so nothing
// scheduled in one scene fires in the next. The first call makes the manager when none exists.
class RoutineManager : public SingletonBehaviour<RoutineManager> {
public:
    static engine::RoutineHandle Begin(engine::Routine routine);
    // An empty or finished handle is ignored.
    static void Stop(engine::RoutineHandle handle);
    static engine::RoutineHandle DoIn(CallAction action, float delay, CallArgs args = {});
    static engine::RoutineHandle DoInRealtime(CallAction action, float delay, CallArgs args = {});
    static engine::RoutineHandle DoEvery(CallAction action, float delay, int32_t iterations,
                                         CallArgs args = {});
    static engine::RoutineHandle DoNextFrame(CallAction action, CallArgs args = {});

protected:
    void Initialize() override;
    void OnDestroy() override;

private:
    void OnScreenUnloaded(GameScreen screen);
};

}  // namespace Gravik
