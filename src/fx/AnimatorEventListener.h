#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/base/Enum.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "scripting/IMachineAction.h"

namespace Gravik::Veltrane {

// A state by layer and name: the short name, or "<layer>.<state>".
struct AnimatorStateReference {
    int32_t LayerIndex = 0;
    std::string StateName;
};

// An action run at a time of the clip of any of its states: a fraction of the clip with
// UseNormalizedTime, else seconds into it; each loop (Always) or once per entry (Once).
class AnimatorEvent {
public:
    GRAVIK_NESTED_ENUM(InvokeMode, int32_t, (Always, 0), (Once, 1));

    std::vector<AnimatorStateReference> States;
    InvokeMode Mode = InvokeMode::Always;
    bool UseNormalizedTime = false;
    float Time = 0;
    MachineActionSlot Action;
};

using AnimatorEventRef = std::shared_ptr<AnimatorEvent>;

// Runs scene-declared actions at chosen times of animator states, late each frame. A state is
// known by its hash from the first frame it is seen current. One counter per state, shared by all
// its events, counts their runs, reset whenever a layer enters a state; an event that did not come
// due in the loop its state was left in still runs once, on the frame it is left.
class AnimatorEventListener : public engine::Behaviour {
public:
    engine::Handle<engine::Animator> Animator;  // its own when not set
    std::vector<AnimatorEventRef> events;

    void AddEvent(AnimatorEventRef event);

protected:
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void TryCacheAnimatorEvents(engine::Animator& animator);
    void TryExecuteAnimatorEvents(engine::Animator& animator);
    bool CanInvokeAnimatorEventForCurrentState(int layer, const engine::AnimStateInfo& current,
                                               const AnimatorEvent& event);
    bool CanInvokeAnimatorEventForPreviousState(int layer, int32_t hash, const AnimatorEvent& event);

    std::vector<AnimatorEventRef> uncachedEvents;
    std::map<int32_t, std::vector<AnimatorEventRef>> eventsByFullPathHash;
    std::map<int32_t, int32_t> invocatonCountByFullPathHash;
    std::map<int, engine::AnimStateInfo> previousStateInfos;
};

}  // namespace Gravik::Veltrane
