#pragma once
#include <cstdint>
#include <string>

#include "core/scene/IPlacementListener.h"
#include "scripting/IMachineInteraction.h"
#include "scripting/Interactable.h"
#include "towers/ICollectible.h"

namespace Gravik {

// A puzzle-machine part the hero collects like loot: taken, it runs its interaction (with the
// machine's player as interactor, when its requirement holds) and plays its sound. It is taken and
// destroyed even when the requirement does not hold.
class Collectible : public PuzzleMachine::Interactable, public ICollectible, public IPlacementListener {
public:
    MachineInteractionSlot OnCollect;
    // A sound group played at the collectible when taken; empty for none.
    std::string OnCollectSoundEffect;

    void OnSpawned() override {}
    void OnCollected(int32_t collectorID) override;
    bool CanCollect(int32_t) override { return true; }
    void OnCollectFailed(int32_t) override {}
    // Placed by its level, it is saved as a placed pickup is: taken, it stays taken after a reload.
    void OnPlaced(const std::string& placementId) override;

protected:
    void Begin() override;
    void OnInteract() override;
};

}  // namespace Gravik
