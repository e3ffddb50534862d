#pragma once

// The boss fight's manager. Not built yet: no level has a boss fight, so there is never an instance.
class BossManager {
public:
    static bool HasInstance() { return false; }
};
