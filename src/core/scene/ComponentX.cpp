/*
 * Runs calls later or repeatedly for a host behaviour, finds registered scene objects by name, tag
 * or layer, and decides which components count as live. The delayed calls each start a private
 * coroutine on the host, which carries the action and its arguments across the waits, while the
 * fluent entry points build an Invoker instead. Tag and layer lookups for a single object go
 * through the list lookup and take its front entry. No state is kept here: it sits in the
 * routines, the invokers and the registries.
 */
#include "core/scene/ComponentX.h"

#include <utility>

#include "core/objects/Liveness.h"
#include "core/scene/EntityLookup.h"
#include "engine/scene/Layers.h"

using namespace engine;

namespace Gravik {

void ComponentX::Do(Behaviour* host, const std::function<void(int32_t)>& action, int32_t iterations) {
    (void)host;
    // With iterations 3 the action gets 0, 1 and 2 before this returns; a zero or negative count
    // calls nothing.
    for (int32_t i = 0; i < iterations; ++i) action(i);
}

RoutineHandle ComponentX::DoIn(Behaviour* host, CallAction action, float delay, CallArgs args) {
    // On this path the action has already finished when the caller gets the handle, and the host
    // is not used. The empty handle stands for no routine, so there is nothing left to stop.
    if (delay <= 0.0f) {
        action(args);
        return {};
    }
    return host->StartRoutine(RunIn(std::move(action), delay, std::move(args)));
}

RoutineHandle ComponentX::DoInRealtime(Behaviour* host, CallAction action, float delay, CallArgs args) {
    if (delay <= 0.0f) {
        action(args);
        return {};
    }
    return host->StartRoutine(RunInRealtime(std::move(action), delay, std::move(args)));
}

RoutineHandle ComponentX::DoEvery(Behaviour* host, CallAction action, float delay, int32_t iterations,
                                  CallArgs args) {
    return host->StartRoutine(RunEvery(std::move(action), delay, iterations, std::move(args)));
}

RoutineHandle ComponentX::DoEachFrame(Behaviour* host, std::function<bool(const CallArgs&)> func,
                                      CallArgs args) {
    return host->StartRoutine(RunEachFrame(std::move(func), std::move(args)));
}

RoutineHandle ComponentX::DoNextFrame(Behaviour* host, CallAction action, CallArgs args) {
    return host->StartRoutine(RunNextFrame(std::move(action), std::move(args)));
}

RoutineHandle ComponentX::DoNextFixedUpdate(Behaviour* host, CallAction action, CallArgs args) {
    return host->StartRoutine(RunNextFixedUpdate(std::move(action), std::move(args)));
}

// The coroutines here take their parameters by value because the frame must own them across the
// wait: references to the caller's arguments would dangle once DoIn has returned.
Routine ComponentX::RunIn(CallAction action, float delay, CallArgs args) {
    co_await Seconds{delay};
    action(args);
}

Routine ComponentX::RunInRealtime(CallAction action, float delay, CallArgs args) {
    co_await RealSeconds{delay};
    action(args);
}

Routine ComponentX::RunEvery(CallAction action, float delay, int32_t iterations, CallArgs args) {
    // The wait follows the last call too: with delay 2 and iterations 3, the calls come at about
    // 0, 2 and 4 seconds and the routine ends at about 6. A count of zero or less ends it without
    // a call.
    while (iterations > 0) {
        --iterations;
        action(args);
        co_await Seconds{delay};
    }
}

Routine ComponentX::RunEachFrame(std::function<bool(const CallArgs&)> func, CallArgs args) {
    // Waiting before the test means func is first called at an end of frame and its result decides
    // only whether another wait follows, so it gets one call even if it returns false at once.
    do {
        co_await EndOfFrame{};
    } while (func(args));
}

Routine ComponentX::RunNextFrame(CallAction action, CallArgs args) {
    co_await EndOfFrame{};
    action(args);
}

Routine ComponentX::RunNextFixedUpdate(CallAction action, CallArgs args) {
    co_await FixedStep{};
    action(args);
}

// Each entry point returns the stage method's own result, sharing ownership of the invoker.
std::shared_ptr<ICanAddFrequencyOrTerminator> ComponentX::After(Behaviour* host, float seconds) {
    // The returned pointer addresses the stage but counts references on the invoker, so a caller
    // holding only the stage keeps the whole invoker alive.
    auto invoker = Invoker::Create(host);
    return {invoker, &invoker->After(seconds)};
}

std::shared_ptr<ICanAddTerminator> ComponentX::Every(Behaviour* host, float seconds) {
    auto invoker = Invoker::Create(host);
    return {invoker, &invoker->Every(seconds, false)};
}

std::shared_ptr<ICanAddTerminator> ComponentX::EachFrame(Behaviour* host) {
    auto invoker = Invoker::Create(host);
    return {invoker, &invoker->EachFrame()};
}

std::shared_ptr<ICanAddTerminator> ComponentX::EachFixed(Behaviour* host) {
    auto invoker = Invoker::Create(host);
    return {invoker, &invoker->EachFixed()};
}

std::shared_ptr<ICanDo> ComponentX::Forever(Behaviour* host) {
    auto invoker = Invoker::Create(host);
    return {invoker, &invoker->Forever()};
}

std::shared_ptr<ICanDo> ComponentX::While(Behaviour* host, CallCheck check) {
    auto invoker = Invoker::Create(host);
    return {invoker, &invoker->While(std::move(check))};
}

std::shared_ptr<ICanDo> ComponentX::Until(Behaviour* host, CallCheck check) {
    auto invoker = Invoker::Create(host);
    return {invoker, &invoker->Until(std::move(check))};
}

std::shared_ptr<ICanDo> ComponentX::Repeat(Behaviour* host, int32_t repetitions) {
    auto invoker = Invoker::Create(host);
    return {invoker, &invoker->Repeat(repetitions)};
}

std::shared_ptr<ICanDoOther> ComponentX::When(Behaviour* host, CallCheck check) {
    auto invoker = Invoker::Create(host);
    return {invoker, &invoker->When(std::move(check))};
}

namespace {

// Only the front entry is considered. If its object is no longer live the result is nullptr, and
// later entries are not tried.
SceneObject* FirstOf(const std::shared_ptr<SceneObjectList>& list) {
    if (!list || list->empty()) return nullptr;
    SceneObject* first = list->front().get();
    return Liveness::IsLive(first) ? first : nullptr;
}

}  // namespace

SceneObject* ComponentX::GetByName(const Behaviour*, const std::string& name) {
    SceneObject* found = SceneObjects::Get(name).get();
    return Liveness::IsLive(found) ? found : nullptr;
}

SceneObject* ComponentX::GetByTag(const Behaviour* host, const std::string& tag) {
    return FirstOf(GetAllByTag(host, tag));
}

std::shared_ptr<SceneObjectList> ComponentX::GetAllByTag(const Behaviour*, const std::string& tag) {
    return TaggedObjects::Get(tag);
}

SceneObject* ComponentX::GetByLayer(const Behaviour* host, std::string_view layerName) {
    return FirstOf(GetAllByLayer(host, layerName));
}

std::shared_ptr<SceneObjectList> ComponentX::GetAllByLayer(const Behaviour* host,
                                                           std::string_view layerName) {
    const int layer = LayerMask::NameToLayer(layerName);
    // A negative index means the engine knows no such layer, so the registry is not asked.
    return layer < 0 ? nullptr : GetAllByLayer(host, layer);
}

SceneObject* ComponentX::GetByLayer(const Behaviour* host, int layer) {
    return FirstOf(GetAllByLayer(host, layer));
}

std::shared_ptr<SceneObjectList> ComponentX::GetAllByLayer(const Behaviour*, int layer) {
    return LayeredObjects::Get(layer);
}

// Builds its own list of handles, so later changes to the registry's lists do not reach the
// result. Mask 5 (bits 0 and 2) gathers layers 0 and 2; mask -1 has all 32 bits set and takes
// every layer from 0 to 31.
SceneObjectList ComponentX::GetAllByLayerMask(const Behaviour*, int32_t layermask) {
    const auto mask = static_cast<uint32_t>(layermask);
    SceneObjectList all;
    for (int layer : LayeredObjects::Keys()) {
        // The range test must come first, since shifting a 32-bit value by a negative amount or by
        // 32 and more is undefined. The unsigned mask keeps bit 31 an ordinary bit.
        if (layer < 0 || layer > 31 || (mask & (1u << layer)) == 0) continue;
        if (auto list = LayeredObjects::Get(layer)) all.insert(all.end(), list->begin(), list->end());
    }
    return all;
}

int32_t ComponentX::GetID(const Behaviour* host) {
    return EntityLookup::Id(host->sceneObject());
}

// Switches the whole scene object, not just this behaviour's enabled flag.
void ComponentX::SetActive(Behaviour* host, bool active) {
    host->sceneObject().SetActive(active);
}

// Nothing is logged or reported, and whatever the action did before throwing stays done. An empty
// action is swallowed as well, since calling it throws.
void ComponentX::Try(const Behaviour* host, const std::function<void()>& action) {
    (void)host;
    try {
        action();
    } catch (...) {
    }
}

bool ComponentX::IsEnabledAndActiveInHierarchy(const Behaviour* behaviour) {
    const SceneObject& object = behaviour->sceneObject();
    // An object without a scene skips the hierarchy test, so a template's behaviour is judged by
    // its flag alone.
    if (object.scene() && !object.activeInHierarchy()) return false;
    return behaviour->enabled();
}

// The cast gives null for a component that is no Behaviour, and also for a null pointer, and both
// pass as live. The query templates rely on this for a T that has no enabled flag.
bool ComponentX::IsLive(const Component* component) {
    const Behaviour* behaviour = dynamic_cast<const Behaviour*>(component);
    return !behaviour || IsEnabledAndActiveInHierarchy(behaviour);
}

}  // namespace Gravik
