#pragma once

#include "engine/base/Enum.h"

namespace engine {

// JSON: the value tree as compact UTF-8 text. Binary: MessagePack of the same tree, smaller and
// faster; what saves and level data use.
GRAVIK_ENUM(DataFormat, int, (Binary, 0), (JSON, 1));

}  // namespace engine
