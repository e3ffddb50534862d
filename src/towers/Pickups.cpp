/*
 * Gives each kind of pickup its sounds and its effect on being taken. Keys and scrap change the
 * live inventory and stage the same change for the save, while armor and potions check the hero's
 * health before they may be taken and then act on the collector's.
 */
#include "towers/Pickups.h"

#include "audio/SoundUtility.h"
#include "combat/Health.h"
#include "core/scene/ComponentX.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "services/peripherals/Corsair.h"
#include "services/session/SaveFileManager.h"
#include "shared/EntityManager.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

namespace {

// The sound follows the collector because the pickup is destroyed right after it is taken; an
// unknown collector plays nothing.
void PlayAtCollector(const std::string& group, int32_t collectorID) {
    if (SceneObject* collector = EntityManager::Get(collectorID))
        SoundUtility::PlaySound3DFollowTransformAndForget(group, collector->transform());
}

}  // namespace

void Key::OnSpawned() {
    SoundUtility::PlaySound3DAtVector3AndForget("ObjectKeySpawn", transform().position());
}

void Key::OnCollected(int32_t collectorID) {
    Inventory* inventory = EntityManager::Get<Inventory>(0);
    // Any type other than Gold counts as silver.
    if (Type == KeyType::Gold) {
        if (inventory) inventory->NumGoldKeys(inventory->NumGoldKeys() + 1);
        // Adds one to the file's own count instead of copying the inventory's, so the key is saved
        // even when no inventory is registered.
        SaveFileManager::Stage([](Ref<SaveFile>& file) { file.Value.NumGoldKeys += 1; });
    } else {
        if (inventory) inventory->NumSilverKeys(inventory->NumSilverKeys() + 1);
        SaveFileManager::Stage([](Ref<SaveFile>& file) { file.Value.NumSilverKeys += 1; });
    }
    PlayAtCollector("ObjectKeyCollect", collectorID);
    CorsairBridge::Corsair::CgSdkSetEvent("SDKL_LootYellow");
}

void Scrap::OnSpawned() {
    SoundUtility::PlaySound3DAtVector3AndForget("ObjectScrapSpawn", transform().position());
}

void Scrap::OnCollected(int32_t collectorID) {
    // As with keys, the inventory may be missing and the save still gets its piece.
    if (Inventory* inventory = EntityManager::Get<Inventory>(0))
        inventory->NumScrap(inventory->NumScrap() + 1);
    SaveFileManager::Stage([](Ref<SaveFile>& file) { file.Value.NumScrap += 1; });
    PlayAtCollector("ObjectScrapCollect", collectorID);
}

void HeroHealthPickup::Begin() {
    Pickup::Begin();
    // Called only to fill the handle early; the result is not needed yet, and a failed lookup is
    // repeated on the next call.
    HeroHealth();
}

const Health* HeroHealthPickup::HeroHealth() {
    if (!heroHealth) {
        SceneObject* hero = ComponentX::GetByName(this, "Hero");
        heroHealth = hero ? hero->GetComponent<Health>() : nullptr;
    }
    return heroHealth.get();
}

void Armor::OnSpawned() {
    SoundUtility::PlaySound3DAtVector3AndForget("ObjectArmorSpawn", transform().position());
}

// MaxHealth is also the limit for armor: with a MaxHealth of 6 the hero may take this at 5 armor
// but not at 6. While no hero is found the pickup is refused.
bool Armor::CanCollect(int32_t) {
    const Health* health = HeroHealth();
    return health && health->CurrentArmor() < health->MaxHealth;
}

void Armor::OnCollected(int32_t collectorID) {
    const Health* hero = HeroHealth();
    // The armor goes to the collector, but its amount comes from the hero's MaxHealth, so both
    // must be present.
    if (Health* health = EntityManager::Get<Health>(collectorID); health && hero)
        health->ArmorUp(hero->MaxHealth);
    PlayAtCollector("ObjectArmorCollect", collectorID);
    CorsairBridge::Corsair::CgSdkSetEvent("SDKL_LootBlue");
}

void HealthPotion::OnSpawned() {
    SoundUtility::PlaySound3DAtVector3AndForget("ObjectPotionSpawn", transform().position());
}

// Refused while no hero is found, as a missing health cannot be told from a full one.
bool HealthPotion::CanCollect(int32_t) {
    const Health* health = HeroHealth();
    return health && health->CurrentHealth() < health->MaxHealth;
}

// Needs only the collector's health, not the cached hero's. Both sounds start together on the
// collector.
void HealthPotion::OnCollected(int32_t collectorID) {
    if (Health* health = EntityManager::Get<Health>(collectorID)) health->Heal(0);
    PlayAtCollector("ObjectPotionCollect", collectorID);
    PlayAtCollector("CharacterGravikDrinkPotion", collectorID);
    CorsairBridge::Corsair::CgSdkSetEvent("SDKL_LootRed");
}

}  // namespace Gravik

GRAVIK_REFLECT(Gravik::Key, "Key") {
    type.Base<Gravik::Pickup>().Field("Type", &Key::Type);
}

GRAVIK_REFLECT(Gravik::Scrap, "Scrap") {
    type.Base<Gravik::Pickup>().Interface<IScrapCounter>();
}

GRAVIK_REFLECT(Gravik::HeroHealthPickup, "HeroHealthPickup") {
    type.Base<Gravik::Pickup>();
}

GRAVIK_REFLECT(Gravik::Armor, "Armor") {
    type.Base<Gravik::HeroHealthPickup>();
}

GRAVIK_REFLECT(Gravik::HealthPotion, "HealthPotion") {
    type.Base<Gravik::HeroHealthPickup>();
}
