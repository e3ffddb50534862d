#pragma once
#include <cstdint>
#include <functional>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"

namespace Gravik {

// A level's checkpoint. Not built yet beyond the save it performs, the event its trigger raises and
// its registration: while it lives it is found in the entity registry under its checkpoint number.
// No trigger volume exists, so nothing raises the event in play.
class CheckpointTrigger : public engine::Behaviour {
public:
    // After the hero entered a new checkpoint and that checkpoint's save completed.
    static engine::Event<> CheckpointReached;

    // Commits the staged progress with the checkpoint and writes the save: past checkpoint 0 with
    // the scene-object snapshot, at 0 with an empty one and then also as the level's restart save.
    // False (logged by the session) when a file could not be written; the callback runs either way.
    static bool PerformSave(int32_t checkpoint, const std::function<void()>& onComplete = {});
    // At the save's current checkpoint.
    static bool PerformSave(const std::function<void()>& onComplete);

    int32_t Checkpoint = 0;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Gravik
