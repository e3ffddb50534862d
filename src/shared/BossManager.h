#pragma once

namespace Gravik {

// The boss fight's manager as the layers below the subsystems see it (the settings ask whether a
// boss fight is on); the manager itself will be a component of src/spawning that this reaches. Not
// built yet: no level has a boss fight, so there is never an instance.
class BossManager {
public:
    static bool HasInstance() { return false; }
};

}  // namespace Gravik
