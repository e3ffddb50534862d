#pragma once
#include <cstdint>
#include <string>

#include "core/objects/IDestroyOnDie.h"
#include "core/scene/IPlacementListener.h"
#include "engine/base/Enum.h"
#include "engine/scene/Behaviour.h"

namespace Gravik {

// Which registries a CacheObject puts its object in (bit flags; All leaves out Custom).

GRAVIK_ENUM(CacheMode, int32_t, (None, 0), (Layer, 1), (Name, 2), (Tag, 4), (All, 7), (Custom, 8));

// Registers its scene object in SceneObjects, TaggedObjects and LayeredObjects when it is created
// (for an object that starts inactive: on first activation) and removes it when it is destroyed.
// Switching the component off changes nothing.
class CacheObject : public engine::Behaviour, public IDestroyOnDie, public IPlacementListener {
public:
    CacheMode Mode = CacheMode::All;
    // The name the Custom mode registers under.
    std::string CacheAs;

    bool cacheByCustom() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // A placed copy takes its own name right after it woke: it is found under it from then on,
    // before any object's first frame looks for it.
    void OnPlaced(const std::string& placementId) override;

private:
    bool Has(CacheMode flag) const;
    void RegisterNameTakenSinceAwake();

    // What was registered, so that removal also finds entries made under a name, tag or layer
    // the object has since left.
    bool registered_ = false;
    CacheMode registeredMode_ = CacheMode::None;
    std::string registeredName_;
    std::string registeredTag_;
    int registeredLayer_ = 0;
    std::string registeredCustom_;
};

}  // namespace Gravik
