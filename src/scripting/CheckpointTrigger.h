#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"

// A level's checkpoint. Not built yet: only the event its save raises, so listeners can subscribe.
// No trigger exists, so nothing raises it in play.
class CheckpointTrigger : public engine::Behaviour {
public:
    // After the hero entered a new checkpoint and that checkpoint's save completed.
    static engine::Event<> CheckpointReached;
};
