#pragma once

// Marks a component that stops when its entity dies and starts again on revival.
class IDestroyOnDie {
public:
    virtual ~IDestroyOnDie() = default;
};
