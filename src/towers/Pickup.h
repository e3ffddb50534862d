#pragma once
#include <cstdint>
#include <string>

#include "combat/IDropLootListener.h"
#include "core/scene/IPlacementListener.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "services/saving/ISaverInstantiatedListener.h"
#include "towers/ICollectible.h"

namespace engine {
class CircleCollider2D;
}

namespace Gravik {

// The base of loot objects the hero picks up. A subclass says what happens when it is dropped, when
// it is taken and whether it may be taken; a refused pickup shakes with its trigger off.
class Pickup : public engine::Behaviour,
               public ICollectible,
               public IDropLootListener,
               public ISaverInstantiatedListener,
               public IPlacementListener {
public:
    static constexpr float shakeDuration = 1.0f;
    static constexpr float shakeStrength = 0.2f;
    static constexpr int32_t shakeVibrato = 15;

    void OnSpawned() override {}
    void OnCollected(int32_t collectorID) override;
    bool CanCollect(int32_t) override { return true; }
    void OnCollectFailed(int32_t collectorID) override;
    // A dropped pickup is the level's from then on: it gains its savers.
    void OnDropLoot(DropLoot&) override { AddSavingComponents(); }
    void OnDropLootFailed() override {}
    // A saved pickup made again by the level's restore is named as a copy is and saved again.
    void OnSaverInstantiated() override;

    // Placed by its level, it is the level's too: it gains the savers of its destruction and place
    // under the placement's id, so that one taken before a checkpoint stays taken after a reload.
    void OnPlaced(const std::string& placementId) override;

    // The level's savers of its making, destruction and place (SavingComponents); the template
    // named is the one its making records (a template carries it on its own SaveInstantiation).
    void AddSavingComponents();
    void RemoveSavingComponents();

    void Start() override { Begin(); }

protected:
    // The first-frame step; subclasses call it first.
    virtual void Begin();

    engine::Handle<engine::CircleCollider2D> trigger;
};

}  // namespace Gravik
