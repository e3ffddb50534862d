/*
 * Mirrors the save's scrap and key counts and tells listeners of changes. Pickups and save updates
 * both go through Write, which drops a value equal to the stored one, so a save update that brings
 * back a pickup's own change raises no second event.
 */
#include "towers/Inventory.h"

#include "engine/reflect/Reflect.h"
#include "services/session/SaveFileManager.h"
#include "shared/EntityManager.h"

using namespace Gravik;

namespace Gravik {

void Inventory::Write(int32_t& count, int32_t value, engine::Event<int32_t>& updated) {
    // The comparison comes before the clamp: a negative value written to 0 tells 0 again.
    if (value == count) return;
    count = value < 0 ? 0 : value;
    updated.Invoke(count);
}

int32_t Inventory::GetKeyCount(KeyType type) const {
    switch (type) {
        case KeyType::Gold:
            return numGoldKeys;
        case KeyType::Silver:
            return numSilverKeys;
    }
    return 0;
}

// The counts are written one after another, each raising its event at once, so a scrap listener
// that reads the key counts can still see the old ones.
void Inventory::Refresh(const SaveFile& saveFile) {
    NumScrap(saveFile.NumScrap);
    NumGoldKeys(saveFile.NumGoldKeys);
    NumSilverKeys(saveFile.NumSilverKeys);
}

void Inventory::OnSaveFileUpdated(SaveFile saveFile) {
    Refresh(saveFile);
}

// Registered in Awake, ahead of the Start calls that may look it up.
void Inventory::Awake() {
    EntityManager::Register<Inventory>(0, this);
}

void Inventory::Start() {
    SaveFileManager::StateUpdated().Add(this, &Inventory::OnSaveFileUpdated);
    // StateUpdated tells only of later changes, so the present state is read here.
    Refresh(SaveFileManager::ReadOnlyState());
}

void Inventory::OnDestroy() {
    EntityManager::Unregister<Inventory>(this, 0);
    SaveFileManager::StateUpdated().Remove(this, &Inventory::OnSaveFileUpdated);
}

}  // namespace Gravik

GRAVIK_REFLECT(Gravik::KeyType, "KeyType") {
    type.Values();
}

GRAVIK_REFLECT(Gravik::Inventory, "Inventory") {
    type.Base<engine::Behaviour>()
        .Interface<IDestroyOnDie>()
        .Field("numScrap", &Inventory::numScrap)
        .Field("numGoldKeys", &Inventory::numGoldKeys)
        .Field("numSilverKeys", &Inventory::numSilverKeys);
}
