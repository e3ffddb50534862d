#pragma once
#include <cstdint>

namespace engine {

// Counts the layer changes of every scene object, so that an index by layer knows when to look
// again.
uint64_t LayerChangeCount();

}  // namespace engine
