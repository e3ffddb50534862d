#pragma once

namespace Gravik {

// Marks a component that stops when its entity dies and starts again on revival. It sits in the
// core library because the core's own CacheObject is such a component.
class IDestroyOnDie {
public:
    virtual ~IDestroyOnDie() = default;
};

}  // namespace Gravik
