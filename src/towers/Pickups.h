#pragma once
#include <cstdint>

#include "engine/scene/Handle.h"
#include "towers/IScrapCounter.h"
#include "towers/Inventory.h"
#include "towers/Pickup.h"

namespace Gravik {

class Health;

// A gold or silver key: one more in the inventory and in the save.
class Key : public Pickup {
public:
    KeyType Type = KeyType::Gold;

    void OnSpawned() override;
    void OnCollected(int32_t collectorID) override;
};

// One piece of scrap, the currency of upgrades: one more in the inventory and in the save.
class Scrap : public Pickup, public IScrapCounter {
public:
    float CountScrap() override { return 1; }
    void OnSpawned() override;
    void OnCollected(int32_t collectorID) override;
};

// A pickup that restores the hero: it finds the hero's health when it starts.
class HeroHealthPickup : public Pickup {
protected:
    void Begin() override;
    // The hero's health, looked up again while none was found: a pickup placed before the hero in
    // the scene starts before the hero is registered under its name.
    const Health* HeroHealth();

    engine::Handle<Health> heroHealth;
};

// Fills the hero's armor; refused while it is full.
class Armor : public HeroHealthPickup {
public:
    void OnSpawned() override;
    bool CanCollect(int32_t collectorID) override;
    void OnCollected(int32_t collectorID) override;
};

// Heals the hero to full; refused while the hero is unhurt.
class HealthPotion : public HeroHealthPickup {
public:
    void OnSpawned() override;
    bool CanCollect(int32_t collectorID) override;
    void OnCollected(int32_t collectorID) override;
};

}  // namespace Gravik
