#pragma once
#include "engine/base/Vector3.h"

namespace Gravik {

// Something that gives an offset from its object, such as a character's line-of-sight point.
class IOffset {
public:
    virtual ~IOffset() = default;
    virtual engine::Vector3 Offset() const = 0;
};

}  // namespace Gravik
