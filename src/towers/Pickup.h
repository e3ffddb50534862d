#pragma once
#include <cstdint>

#include "combat/IDropLootListener.h"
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
               public ISaverInstantiatedListener {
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

    // The level's savers of its making, destruction and place: existing ones are kept, missing ones
    // added and set up at once; the template named is the one its making records (a template
    // carries it on its own SaveInstantiation). Removing destroys them all. Pickups placed in the
    // level carry none: their copies would share their template's save id.
    void AddSavingComponents();
    void RemoveSavingComponents();

    void Start() override { Begin(); }

protected:
    // The first-frame step; subclasses call it first.
    virtual void Begin();

    engine::Handle<engine::CircleCollider2D> trigger;
};

}  // namespace Gravik
