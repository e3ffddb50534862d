#pragma once
#include "core/objects/IDestroyOnDie.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"

namespace Gravik {

// What an animation event calls: raises AnimationEvent while the component is enabled, so that a
// dead entity's animations trigger nothing.
class AnimationEventInvoker : public engine::Behaviour, public IDestroyOnDie {
public:
    engine::Event<> AnimationEvent;

    void EventInvoke() {
        if (enabled()) AnimationEvent.Invoke();
    }
};

}  // namespace Gravik
