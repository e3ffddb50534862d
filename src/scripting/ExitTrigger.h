#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"

namespace Gravik {

// A level's exit. Only the exit itself is built: no trigger volume, keys or heads-up display yet.
class ExitTrigger : public engine::Behaviour {
public:
    // When the exit starts, before the destination is staged.
    static engine::Event<> LevelCompleted;

    // Stages the destination (the given place when specificLevel, else the next level), saves
    // through the checkpoint save at checkpoint 0, and after `delay` more seconds of game time loads
    // the level.
    static void ExitLevel(bool specificLevel, int chapter, int level, int checkpoint, float delay);
};

}  // namespace Gravik
