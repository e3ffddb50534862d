#pragma once
#include <cstdint>

#include "core/objects/IDestroyOnDie.h"
#include "engine/base/Enum.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"

namespace Gravik {

class SaveFile;

GRAVIK_ENUM(KeyType, int32_t, (Gold, 0), (Silver, 1));

// What the hero carries through a level: scrap and keys, registered under entity 0. A mirror of the
// save: a pickup writes here and then stages the same change, every other writer changes only the
// save, and the inventory follows each update of it.
class Inventory : public engine::Behaviour, public IDestroyOnDie {
public:
    engine::Event<int32_t> ScrapUpdated;
    engine::Event<int32_t> GoldKeysUpdated;
    engine::Event<int32_t> SilverKeysUpdated;

    int32_t NumScrap() const { return numScrap; }
    int32_t NumGoldKeys() const { return numGoldKeys; }
    int32_t NumSilverKeys() const { return numSilverKeys; }
    // An unchanged value does nothing; otherwise the count becomes the value (0 when negative) and
    // its event tells the stored count.
    void NumScrap(int32_t value) { Write(numScrap, value, ScrapUpdated); }
    void NumGoldKeys(int32_t value) { Write(numGoldKeys, value, GoldKeysUpdated); }
    void NumSilverKeys(int32_t value) { Write(numSilverKeys, value, SilverKeysUpdated); }
    // 0 for a value that is neither kind.
    int32_t GetKeyCount(KeyType type) const;
    void Refresh(const SaveFile& saveFile);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    int32_t numScrap = 0;
    int32_t numGoldKeys = 0;
    int32_t numSilverKeys = 0;

private:
    static void Write(int32_t& count, int32_t value, engine::Event<int32_t>& updated);
    void OnSaveFileUpdated(SaveFile saveFile);
};

}  // namespace Gravik
