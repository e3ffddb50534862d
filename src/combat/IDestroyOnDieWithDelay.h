#pragma once
#include "core/objects/IDestroyOnDie.h"

namespace Gravik {

// A component that needs time after its entity's death; the entity stays until the longest delay
// of its components has passed.
class IDestroyOnDieWithDelay : public IDestroyOnDie {
public:
    virtual float DieDelay() const = 0;
};

}  // namespace Gravik
