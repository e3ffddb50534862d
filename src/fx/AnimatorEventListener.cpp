/*
 * Runs actions when animator states reach chosen times. Each late update first files events under
 * the full path hash of their state once that state is seen current, then goes through the layers,
 * running what is due for a state just left before what is due for the current one. The run
 * counters are shared across layers, and a layer's remembered state is replaced only after both
 * checks, since both read it.
 */
#include "fx/AnimatorEventListener.h"

#include <cmath>

#include "engine/reflect/Reflect.h"
#include "shared/EntityManager.h"

using namespace engine;

namespace Gravik::Veltrane {

void AnimatorEventListener::Awake() {
    EntityManager::Register(this);
    if (!Animator) Animator = GetComponent<engine::Animator>();
    // Caching shrinks this copy and leaves the entries of events alone, but both lists share the
    // event objects, so a state removed from States is gone from both.
    uncachedEvents = events;
}

void AnimatorEventListener::OnDestroy() {
    EntityManager::Unregister(this);
}

void AnimatorEventListener::AddEvent(AnimatorEventRef event) {
    if (!event) return;
    // The copy must come before the move, which leaves the parameter empty.
    events.push_back(event);
    uncachedEvents.push_back(std::move(event));
}

void AnimatorEventListener::LateUpdate() {
    engine::Animator* animator = Animator.get();
    if (!animator) return;
    // Caching goes first so that an event can already run in the frame its state is first seen.
    TryCacheAnimatorEvents(*animator);
    TryExecuteAnimatorEvents(*animator);
}

void AnimatorEventListener::TryCacheAnimatorEvents(engine::Animator& animator) {
    const int layers = animator.layerCount();
    for (auto it = uncachedEvents.begin(); it != uncachedEvents.end();) {
        AnimatorEvent& event = **it;
        for (auto ref = event.States.begin(); ref != event.States.end();) {
            // A reference to a layer the animator does not have is kept and tried again next
            // frame.
            if (ref->LayerIndex < 0 || ref->LayerIndex >= layers) {
                ++ref;
                continue;
            }
            const AnimStateInfo state = animator.GetCurrentStateInfo(ref->LayerIndex);
            if (!state.IsName(ref->StateName)) {
                ++ref;
                continue;
            }
            // An event with states A and B is filed under A when A is seen, and stays uncached
            // with only B left until B is seen too.
            eventsByFullPathHash[state.fullPathHash].push_back(*it);
            ref = event.States.erase(ref);
        }
        it = event.States.empty() ? uncachedEvents.erase(it) : it + 1;
    }
}

void AnimatorEventListener::TryExecuteAnimatorEvents(engine::Animator& animator) {
    for (int layer = 0; layer < animator.layerCount(); ++layer) {
        const AnimStateInfo current = animator.GetCurrentStateInfo(layer);
        if (auto prev = previousStateInfos.find(layer);
            prev != previousStateInfos.end() && prev->second.fullPathHash != current.fullPathHash) {
            const int32_t left = prev->second.fullPathHash;
            if (auto cached = eventsByFullPathHash.find(left); cached != eventsByFullPathHash.end()) {
                // A copy, so the list being walked cannot change while the actions run.
                const std::vector<AnimatorEventRef> due = cached->second;
                for (const AnimatorEventRef& event : due)
                    if (CanInvokeAnimatorEventForPreviousState(layer, left, *event))
                        if (MachineActionSlot action = event->Action) action->DoAction();
            }
        }
        if (auto cached = eventsByFullPathHash.find(current.fullPathHash);
            cached != eventsByFullPathHash.end()) {
            const std::vector<AnimatorEventRef> due = cached->second;
            for (const AnimatorEventRef& event : due)
                if (CanInvokeAnimatorEventForCurrentState(layer, current, *event))
                    if (MachineActionSlot action = event->Action) action->DoAction();
        }
        previousStateInfos[layer] = current;
    }
}

bool AnimatorEventListener::CanInvokeAnimatorEventForCurrentState(int layer, const AnimStateInfo& current,
                                                                  const AnimatorEvent& event) {
    const int32_t hash = current.fullPathHash;
    const float t = current.normalizedTime;
    auto& counts = invocatonCountByFullPathHash;
    auto prev = previousStateInfos.find(layer);
    // Entering a state clears the counters of all states. The test holds for the whole frame of
    // entry, because the previous state is stored only afterwards, so each event checked in that
    // frame starts from 0.
    if (t < 1 && (prev == previousStateInfos.end() || prev->second.fullPathHash != hash)) {
        counts.clear();
        counts[hash] = 0;
    }
    // Reached, for example, when a state is first seen with t already at 1 or more.
    if (!counts.count(hash)) {
        counts.clear();
        counts[hash] = 0;
    }
    int32_t& n = counts[hash];
    if (n >= 1 && event.Mode == AnimatorEvent::InvokeMode::Once) return false;
    const auto loops = static_cast<int32_t>(std::trunc(t));
    if (n > loops) return false;
    const float position = event.UseNormalizedTime ? t : t * current.length;
    const float period = event.UseNormalizedTime ? 1.0f : current.length;
    // A clip of length 0 has no loop to wrap around, and fmod by 0 would give NaN.
    const float within = period > 0 ? std::fmod(position, period) : position;
    // A counter below the loop number means a loop went by without a run, so the event catches up
    // at once whatever its Time: with t = 2.1 and a counter of 1 it runs immediately.
    if (within > event.Time || n < loops) {
        ++n;
        return true;
    }
    return false;
}

// A state without a counter (another layer's entry reset them) counts as never run.
bool AnimatorEventListener::CanInvokeAnimatorEventForPreviousState(int layer, int32_t hash,
                                                                   const AnimatorEvent& event) {
    // This is the time stored last frame, the last one seen in the state. Left at 0.9 with a
    // counter of 0, the event runs; with a counter of 1 it does not. Its Time plays no part here.
    const float t = previousStateInfos[layer].normalizedTime;
    int32_t& n = invocatonCountByFullPathHash[hash];
    if (n >= 1 && event.Mode == AnimatorEvent::InvokeMode::Once) return false;
    if (n > static_cast<int32_t>(std::trunc(t))) return false;
    ++n;
    return true;
}

}  // namespace Gravik::Veltrane

using namespace Gravik::Veltrane;

GRAVIK_REFLECT(AnimatorEvent::InvokeMode, "Veltrane.AnimatorEvent.InvokeMode") {
    type.Values();
}

GRAVIK_REFLECT(AnimatorStateReference, "Veltrane.AnimatorStateReference") {
    type.Field("LayerIndex", &AnimatorStateReference::LayerIndex)
        .Field("StateName", &AnimatorStateReference::StateName);
}

GRAVIK_REFLECT(AnimatorEvent, "Veltrane.AnimatorEvent") {
    type.Field("States", &AnimatorEvent::States)
        .Field("Mode", &AnimatorEvent::Mode)
        .Field("UseNormalizedTime", &AnimatorEvent::UseNormalizedTime)
        .Field("Time", &AnimatorEvent::Time)
        .Field("Action", &AnimatorEvent::Action);
}

GRAVIK_REFLECT(AnimatorEventListener, "Veltrane.AnimatorEventListener") {
    type.Base<Behaviour>()
        .Field("Animator", &AnimatorEventListener::Animator)
        .Field("events", &AnimatorEventListener::events);
}
