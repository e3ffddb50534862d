/*
 * Turns game events into calls of the puzzle machine's EventInvoker: a tower built, a tower
 * recalled, or a new green stone count in the save. A listener keeps a handle to its invoker and a
 * token for its handler, and Subscribe first drops the former hook, since overwriting the token
 * would leave a handler that can no longer be removed. The stone condition reads the live Build,
 * while the setter goes through the save.
 */
#include "towers/TowerEventListeners.h"

#include "engine/reflect/Reflect.h"
#include "services/data/TowerData.h"
#include "services/session/SaveFileManager.h"
#include "shared/EntityManager.h"
#include "towers/Build.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

// ---- Listeners.

template <typename... Args>
void BuildEventListener<Args...>::Subscribe(EventInvoker& invoker) {
    Unsubscribe(invoker);
    eventInvoker = &invoker;
    // The Build is looked up once, here. Its handle is kept so that Unsubscribe removes the token
    // from the same Build, even if entity 0 has become another one by then.
    build = EntityManager::Get<Build>(0);
    Build* b = build.get();
    if (!b) return;
    // The event's arguments are dropped. The handler captures `this`, so it has to be removed
    // before the listener goes away.
    token = EventOf(*b).Add([this](Args...) {
        if (EventInvoker* target = eventInvoker.get()) target->Invoke();
    });
}

template <typename... Args>
void BuildEventListener<Args...>::Unsubscribe(EventInvoker&) {
    if (Build* b = build.get()) EventOf(*b).Remove(token);
    build = {};
    token = {};
}

// The template's bodies live in this source file, so the argument lists in use are instantiated
// here; a listener for another signature needs its own line.
template class BuildEventListener<int32_t, int32_t>;
template class BuildEventListener<int32_t>;

Event<int32_t, int32_t>& TowerBuiltListener::EventOf(Build& b) {
    return b.TowerBuilt;
}

Event<int32_t>& TowerRecalledListener::EventOf(Build& b) {
    return b.TowerRecalled;
}

void PowerStonesUpdated::Subscribe(EventInvoker& invoker) {
    Unsubscribe(invoker);
    eventInvoker = &invoker;
    // The baseline is read before hooking, so the first update is compared with the save's present
    // count and not with the default 0.
    numPowerStones = SaveFileManager::ReadOnlyState().NumGreenPowerStones;
    subscribed = true;
    token = SaveFileManager::StateUpdated().Add([this](SaveFile saveFile) {
        // The new count is stored before the invoker runs, so a save update caused by that call
        // compares with it. From 4, an update with 4 is silent and one with 5 invokes once.
        const bool changed = saveFile.NumGreenPowerStones != numPowerStones;
        numPowerStones = saveFile.NumGreenPowerStones;
        if (changed)
            if (EventInvoker* target = eventInvoker.get()) target->Invoke();
    });
}

void PowerStonesUpdated::Unsubscribe(EventInvoker&) {
    // The save's event is reached through a static call and has no handle to test, so this flag
    // tells whether there is a token to remove.
    if (!subscribed) return;
    subscribed = false;
    SaveFileManager::StateUpdated().Remove(token);
}

// ---- Conditions and tools.

bool NumPowerStonesRequired::IsRequirementMet() {
    const Build* b = EntityManager::Get<Build>(0);
    int32_t count = 0;
    if (b) {
        // With 2 spendable stones and 3 in play, OnSelf counts 2, InPlay 3 and Total 5.
        switch (CheckType) {
            case PowerStoneCheckType::OnSelf:
                count = b->NumGreenPowerStones();
                break;
            case PowerStoneCheckType::InPlay:
                count = b->NumGreenPowerStonesInPlay;
                break;
            case PowerStoneCheckType::Total:
                count = b->NumGreenPowerStones() + b->NumGreenPowerStonesInPlay;
                break;
        }
    }
    // The comparison also runs without a Build, so EqualTo with Value 0 is then met.
    return ComparisonX::Compare(Comparison, count, Value);
}

void SetPowerStones::SetNumPowerStones() {
    const int32_t green = NumGreenPowerStones;
    // The edit must be staged before the save call below, which writes what has been staged.
    SaveFileManager::Stage([green](Ref<SaveFile>& file) { file.Value.NumGreenPowerStones = green; });
    SaveFileManager::SaveStagedChanges();
}

}  // namespace Gravik

GRAVIK_REFLECT(TowerBuiltListener, "TowerBuiltListener") {
    type.Interface<IEventListener>();
}

GRAVIK_REFLECT(TowerRecalledListener, "TowerRecalledListener") {
    type.Interface<IEventListener>();
}

GRAVIK_REFLECT(Gravik::PowerStonesUpdated, "PowerStonesUpdated") {
    type.Interface<IEventListener>();
}

GRAVIK_REFLECT(PowerStoneCheckType, "PowerStoneCheckType") {
    type.Values();
}

GRAVIK_REFLECT(NumPowerStonesRequired, "NumPowerStonesRequired") {
    type.Interface<IInteractionRequirement>()
        .Field("Value", &NumPowerStonesRequired::Value)
        .Field("Comparison", &NumPowerStonesRequired::Comparison)
        .Field("CheckType", &NumPowerStonesRequired::CheckType);
}

GRAVIK_REFLECT(SetPowerStones, "SetPowerStones") {
    type.Base<Behaviour>()
        .Field("CheckPoint", &SetPowerStones::CheckPoint)
        .Field("NumGreenPowerStones", &SetPowerStones::NumGreenPowerStones)
        .Field("SelectedTowers", &SetPowerStones::SelectedTowers)
        .Field("HasBoomerang", &SetPowerStones::HasBoomerang)
        .Field("HasBoots", &SetPowerStones::HasBoots);
}
