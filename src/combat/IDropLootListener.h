#pragma once

namespace Gravik {

class DropLoot;

// On a loot template: hears its own drop.
class IDropLootListener {
public:
    virtual ~IDropLootListener() = default;
    // On the new loot object, right after it was created and its flight started.
    virtual void OnDropLoot(DropLoot& dropLoot) = 0;
    // On a temporary copy of the template, once for every object of an entry that found no spot.
    virtual void OnDropLootFailed() = 0;
};

}  // namespace Gravik
