#pragma once
#include <cstdint>
#include <functional>

#include "engine/scene/Event.h"
#include "scripting/HeroTrigger.h"

namespace Gravik {

// A save point of a level: the hero walking in saves the level at this checkpoint (its number, the
// staged progress and the scene-object snapshot), once armed and unless it is the save's current
// checkpoint already; its collider then shuts. Registered under its number.
// Not built yet: a level loaded at a checkpoint does not place the hero there, and earlier
// checkpoints' colliders stay on; every checkpoint is armed at the end of the level's first frame.
class CheckpointTrigger : public HeroTrigger {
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
    // False until the level's checkpoints are armed; an unarmed checkpoint ignores the hero.
    bool hasHeroSpawned = false;

protected:
    void Initialize() override;
    void Begin() override;
    void OnHeroEnter(engine::Collider2D& other) override;
    void OnDestroy() override;
};

}  // namespace Gravik
