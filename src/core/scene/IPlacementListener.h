#pragma once
#include <string>

namespace Gravik {

// Told by InstantiateOnAwake, on the root of a copy it has just placed, the identity of that
// placement: the same on every load of the level while the placement keeps its scene, template
// and place (InstantiateOnAwake::PlacementId).
class IPlacementListener {
public:
    virtual ~IPlacementListener() = default;
    virtual void OnPlaced(const std::string& placementId) = 0;
};

}  // namespace Gravik
