#pragma once
#include <cstdint>
#include <vector>

#include "core/collections/ComparisonX.h"
#include "engine/base/Enum.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "scripting/EventInvoker.h"
#include "scripting/IEventListener.h"
#include "scripting/IInteractionRequirement.h"

namespace Gravik {

class Build;
class SaveFile;
class TowerData;

// ---- Listeners of the puzzle machine's event invokers. Each hooks its event on Subscribe and, on
// each firing, invokes the remembered invoker while it lives.

// Hears one event of the hero's Build (entity 0); without a Build it hears nothing.
template <typename... Args>
class BuildEventListener : public IEventListener {
public:
    void Subscribe(EventInvoker& invoker) override;
    void Unsubscribe(EventInvoker& invoker) override;

protected:
    virtual engine::Event<Args...>& EventOf(Build& build) = 0;

private:
    engine::Handle<EventInvoker> eventInvoker;
    engine::Handle<Build> build;
    engine::EventToken token;
};

class TowerBuiltListener : public BuildEventListener<int32_t, int32_t> {
protected:
    engine::Event<int32_t, int32_t>& EventOf(Build& build) override;
};

class TowerRecalledListener : public BuildEventListener<int32_t> {
protected:
    engine::Event<int32_t>& EventOf(Build& build) override;
};

// Fires when a save update changes the save's green stone count.
class PowerStonesUpdated : public IEventListener {
public:
    void Subscribe(EventInvoker& invoker) override;
    void Unsubscribe(EventInvoker& invoker) override;

private:
    engine::Handle<EventInvoker> eventInvoker;
    int32_t numPowerStones = 0;
    engine::EventToken token;
    bool subscribed = false;
};

// ---- Conditions and level tools on the stone counts.

GRAVIK_ENUM(PowerStoneCheckType, int32_t, (OnSelf, 0), (InPlay, 1), (Total, 2));

// Compares the hero's green stones (spendable, in play, or both; yellow never) with Value. Without a
// hero Build the count is 0.
class NumPowerStonesRequired : public IInteractionRequirement {
public:
    int32_t Value = 0;
    Gravik::Comparison Comparison = Gravik::Comparison::EqualTo;
    PowerStoneCheckType CheckType = PowerStoneCheckType::OnSelf;
    bool IsRequirementMet() override;
};

// A level tool for scene bindings: SetNumPowerStones sets the save's green count and writes the save.
// Only NumGreenPowerStones is used.
class SetPowerStones : public engine::Behaviour {
public:
    int32_t CheckPoint = 0;
    int32_t NumGreenPowerStones = 0;
    std::vector<engine::Handle<TowerData>> SelectedTowers;
    bool HasBoomerang = false;
    bool HasBoots = false;

    void SetNumPowerStones();
};

}  // namespace Gravik
