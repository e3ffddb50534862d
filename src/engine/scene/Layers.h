#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// A set of layers, bit n standing for layer n; and the process-wide table of layer names, which
// the game fills at start (layer 0 is "Default" until then).
struct LayerMask {
    int32_t value = 0;

    // The layer of that name, or -1.
    static int NameToLayer(std::string_view name);
    // The name of the layer, or "" when it has none or is out of range.
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static int32_t GetMask(std::initializer_list<std::string_view> names);
    // Out-of-range layers are refused with a log line.
    static void SetLayerName(int layer, std::string name);
};

}  // namespace engine
