/*
 * Runs a behaviour's lifecycle hooks, using flags to decide which are due. Awake comes first;
 * enabling then registers with the World and queues Start, and disabling undoes the registration.
 * Hooks run through Guarded, and routines are handed to the World's scheduler.
 */
#include "engine/scene/Behaviour.h"

#include <exception>

#include "engine/base/Assert.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// A throwing callback is logged against its behaviour and the frame goes on.
template <typename F>
void Guarded(Behaviour& b, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Exception(e, &b);
    }
}

}  // namespace

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && sceneObject().activeInHierarchy();
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored even on an inactive object, where RunEnable reads it later.
    enabled_ = enabled;
    if (IsDestroyed() || !sceneObject().activeInHierarchy()) return;
    if (enabled)
        RunEnable();
    else
        RunDisable();
}

void Behaviour::RunAwake() {
    if (awoken_ || IsDestroyed()) return;
    // Set before the call, so an Awake that throws or re-enters is not run again.
    awoken_ = true;
    Guarded(*this, [this] { Awake(); });
}

void Behaviour::RunEnable() {
    if (!enabled_ || enableCalled_ || IsDestroyed() || !awoken_ || !sceneObject().activeInHierarchy()) return;
    // Set before OnEnable, so a behaviour that disables itself there still gets its OnDisable.
    enableCalled_ = true;
    World* world = World::Current();
    world->AddEnabled(*this);
    if (!started_) world->QueueStart(*this);
    Guarded(*this, [this] { OnEnable(); });
}

void Behaviour::RunDisable() {
    // Tests enableCalled_ because SetEnabled has already cleared enabled_ by now.
    if (!enableCalled_) return;
    enableCalled_ = false;
    World::Current()->RemoveEnabled(*this);
    Guarded(*this, [this] { OnDisable(); });
}

void Behaviour::RunStart() {
    // If disabled before its turn, started_ stays false and the next RunEnable queues Start again.
    if (started_ || IsDestroyed() || !enableCalled_) return;
    started_ = true;
    Guarded(*this, [this] { Start(); });
}

void Behaviour::RunDestroy() {
    // OnDisable precedes OnDestroy, and a behaviour that never awoke gets neither.
    RunDisable();
    if (awoken_) Guarded(*this, [this] { OnDestroy(); });
}

void Behaviour::OnDestroyRequested() {
    if (World* world = World::Current()) world->routines().StopAll(*this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!GRAVIK_ASSERT(routine, "SCENE: StartRoutine of an empty or already started routine")) return {};
    World* world = World::Require("SCENE: StartRoutine needs a World");
    if (!world) return {};
    if (IsDestroyed() || !sceneObject().activeInHierarchy()) {
        Log::Error(Format("Routine couldn't be started because the object '{0}' is {1}", name(),
                          IsDestroyed() ? "destroyed" : "inactive"),
                   this);
        return {};
    }
    return world->routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    if (World* world = World::Current()) world->routines().Stop(handle);
}

void Behaviour::StopAllRoutines() {
    if (World* world = World::Current()) world->routines().StopAll(*this);
}

}  // namespace engine

GRAVIK_REFLECT(engine::Behaviour, "Behaviour") {
    // Writes go through SetEnabled, so setting the property also runs the hooks.
    type.Base<engine::Component>().Property("enabled", &engine::Behaviour::enabled,
                                            &engine::Behaviour::SetEnabled, engine::Access::Public, true);
}
