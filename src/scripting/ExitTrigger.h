#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"

// A level's exit. Not built yet: only the event raised when the exit starts, before the destination
// is staged. No exit exists, so nothing raises it in play.
class ExitTrigger : public engine::Behaviour {
public:
    static engine::Event<> LevelCompleted;
};
