#pragma once
#include <cstdint>

namespace Gravik {

// The part of a loot object that the hero's loot magnet takes and the loot drop tells of its flight.
class ICollectible {
public:
    virtual ~ICollectible() = default;
    // The object was dropped and its flight starts (not called for objects placed in the level).
    virtual void OnSpawned() = 0;
    // The collector with that entity id has taken it; the collector destroys it right after.
    virtual void OnCollected(int32_t collectorID) = 0;
    virtual bool CanCollect(int32_t collectorID) = 0;
    // The collector reached it but it may not be taken.
    virtual void OnCollectFailed(int32_t collectorID) = 0;
};

}  // namespace Gravik
